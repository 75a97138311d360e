// Estimators that summarise one variable, and the two report blocks that print
// them (the statistics block and the percentile table).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "numeric/sorting.h"

namespace procedures {

// Running moments of one variable or group; all fields 0 when cleared. The
// values are added as deviations from the first one (origin), so that data far
// from zero keep their spread: mean = origin + offsetMean at every step.
struct MomentRecord {
  double n = 0;
  double key = 0;  // left alone by the accumulation: a group keeps its value here
  double mean = 0;
  double spread = 0;  // sum of squared deviations while adding; the variance after finishVariance
  double sum = 0;
  double minimum = 0;
  double maximum = 0;
  double origin = 0;      // the first value
  double offsetMean = 0;  // mean of the values less origin
};

// Adds x to every field but key; inline, as Descriptives calls it for every value
// of every case.
inline void addObservation(MomentRecord& r, double x) {
  if (r.n == 0) {
    r.origin = x;
    r.minimum = x;
    r.maximum = x;
  }
  const double k = r.n + 1;
  const double y = x - r.origin;
  const double d = y - r.offsetMean;
  r.offsetMean += d / k;
  r.spread += d * (y - r.offsetMean);
  r.mean = r.origin + r.offsetMean;
  r.sum += x;
  if (x < r.minimum) r.minimum = x;
  if (x > r.maximum) r.maximum = x;
  r.n = k;
}

// Whether the values differ at all: the smallest below the largest, whatever
// rounding left in the spread.
inline bool varies(const MomentRecord& r) { return r.n > 0 && r.minimum < r.maximum; }

// a.mean - b.mean without cancelling the common part of two large means.
inline double meanDifference(const MomentRecord& a, const MomentRecord& b) {
  return (a.origin - b.origin) + (a.offsetMean - b.offsetMean);
}

// Turns the spread into the variance: the one place the sum of squared
// deviations is divided. Call once only: a second call divides again.
void finishVariance(MomentRecord& r);

// A copy of the record with its variance finished; the record itself is left as it was.
MomentRecord finishedMoments(MomentRecord r);

// A cleared record with every entry's value of column 1 or 2 added, variance not
// yet finished.
MomentRecord accumulateColumn(const core::ValueStore& store, int column);

// A cleared record filled with every entry's value of column 1 or 2, variance finished.
MomentRecord columnMoments(const core::ValueStore& store, int column);

// Everything the statistics block prints of column 1. Skewness and kurtosis are
// held to 6-byte real precision; moments.spread is the variance.
struct ColumnSummary {
  MomentRecord moments;
  double standardDeviation = 0;
  double standardError = 0;
  double median = 0;
  double sampleMode = 0;
  double skewness = 0;
  double kurtosis = 0;  // excess over 3
};

// The summary of column 1 of a store sorted by column 1 with N >= 1, given the
// column's finished moments. Reads the store only, so it may be called on every
// sample of a resampling run.
ColumnSummary summarizeSortedColumn(const MomentRecord& moments, const core::ValueStore& store);

// Moments of column 1 in store order, then sorts the store by column 1 and
// summarises it.
ColumnSummary shapeStatistics(core::ValueStore& store, const numeric::SortProgress& progress);

// Skewness and kurtosis of column 1 about the mean and variance given.
void shapeFromMoments(const core::ValueStore& store, const MomentRecord& moments,
                      double& skewness, double& kurtosis);

// The mode of column 1 of a store already sorted by column 1: the value of the
// longest run of equal values, the smallest among equally long runs.
double modeOfSortedColumn(const core::ValueStore& store);

// The k-th smallest of n values (k = 1..n).
using OrderStatistic = std::function<double(int32_t k)>;

// The s-th cut point of g equal groups of n values; nothing when the
// interpolation position falls outside 1..n.
std::optional<double> percentileValue(const OrderStatistic& x, int32_t n, int s, int g);
// The same for a store sorted by column 1.
std::optional<double> percentileValue(const core::ValueStore& store, int s, int g);

// Print decimals of the analysed variable, but at least 3.
int statisticDecimals(const core::ValueStore& store);

// Four report lines: mean, standard error, median, mode, spread, shape, range,
// extremes and sum, every number with `decimals` decimals.
void writeStatisticsBlock(core::ProgramState& st, const ColumnSummary& summary, int decimals);

// The percentiles 100*s/g, s = 1..g-1, three to a line, of a store sorted by
// column 1 with N >= 1.
void writePercentileTable(core::ProgramState& st, const core::ValueStore& sorted, int16_t g);
// The same for n values given in order, printed with `decimals`.
void writePercentileTable(core::ProgramState& st, const OrderStatistic& x, int32_t n, int decimals,
                          int16_t g);
// The table of the cut points s = 1..g-1 already computed (values[s - 1]).
void writePercentileTable(core::ProgramState& st, const std::vector<std::optional<double>>& values,
                          int decimals, int16_t g);

// Mean, standard deviation, minimum, maximum and n of a record whose variance is
// finished, as one piece of text (not written): the mean and standard deviation
// with `d` decimals, the extremes with `extremeDecimals` (the same when not given).
std::string writeDescriptiveLine(const core::ProgramState& st, const MomentRecord& r, int d);
std::string writeDescriptiveLine(const core::ProgramState& st, const MomentRecord& r, int d,
                                 int extremeDecimals);

}  // namespace procedures
