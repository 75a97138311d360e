// Estimators that summarise one variable, and the two report blocks that print
// them (the statistics block and the percentile table).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "procedures/value_count.h"

namespace procedures {

// Running moments of one variable or group; all fields 0 when cleared. The
// values are added as deviations from the first one (origin), so that data far
// from zero keep their spread: mean = origin + offsetMean at every step.
struct MomentRecord {
  double n = 0;
  double key = 0;  // left alone by the accumulation: a group keeps its value here
  double mean = 0;
  double sumSquaredDeviations = 0;  // from the mean, kept up to date as values are added
  double variance = 0;              // set by finishVariance, as is the standard deviation
  double standardDeviation = 0;
  double sum = 0;
  double minimum = 0;
  double maximum = 0;
  double origin = 0;      // the first value
  double offsetMean = 0;  // mean of the values less origin
};

// Adds x to every field but key and the finished ones; inline, as Descriptives
// calls it for every value of every case.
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
  r.sumSquaredDeviations += d * (y - r.offsetMean);
  r.mean = r.origin + r.offsetMean;
  r.sum += x;
  if (x < r.minimum) r.minimum = x;
  if (x > r.maximum) r.maximum = x;
  r.n = k;
}

// Whether the values differ at all: the smallest below the largest, whatever
// rounding left in the sum of squares.
inline bool varies(const MomentRecord& r) { return r.n > 0 && r.minimum < r.maximum; }

// a.mean - b.mean without cancelling the common part of two large means.
inline double meanDifference(const MomentRecord& a, const MomentRecord& b) {
  return (a.origin - b.origin) + (a.offsetMean - b.offsetMean);
}

// The variance (the sum of squared deviations over n - 1; 0 for one value or
// equal values) and the standard deviation of the values added so far.
void finishVariance(MomentRecord& r);

// A copy of the record with its variance finished; the record itself is left as it was.
MomentRecord finishedMoments(MomentRecord r);

// A cleared record with every entry's value of column 1 or 2 added, variance not
// yet finished.
MomentRecord accumulateColumn(const core::ValueStore& store, int column);

// A cleared record filled with every entry's value of column 1 or 2, variance finished.
MomentRecord columnMoments(const core::ValueStore& store, int column);

// The values of one variable in ascending order, either one by one (a store
// sorted by column 1) or as its distinct values with their counts. Refers to
// what it was made from, which must outlive it.
struct AscendingValues {
  const core::ValueStore* sorted = nullptr;
  const std::vector<ValueCount>* distinct = nullptr;
  std::vector<double> ends;  // distinct: how many values up to and including each
  int32_t count = 0;
};
AscendingValues ascendingValues(const core::ValueStore& sortedByColumn1);
AscendingValues ascendingValues(const std::vector<ValueCount>& distinctAscending);

// The k-th smallest value, k = 1..count.
double orderStatistic(const AscendingValues& values, int32_t k);

// Everything the statistics block prints of one variable. Skewness and kurtosis
// are held to 6-byte real precision.
struct ColumnSummary {
  MomentRecord moments;  // variance finished
  double standardError = 0;
  double median = 0;
  double sampleMode = 0;
  double skewness = 0;
  double kurtosis = 0;  // excess over 3
  double range = 0;
};

// The summary of N >= 1 values given in ascending order and by their moments,
// finished, taken in the values' own (collection) order.
ColumnSummary columnSummary(const MomentRecord& moments, const AscendingValues& values);

// The mode of values in ascending order: the value of the longest run of equal
// values, the smallest among equally long runs.
double sampleMode(const AscendingValues& values);

// The s-th cut point of g equal groups; nothing when the interpolation
// position falls outside 1..count.
std::optional<double> percentileValue(const AscendingValues& values, int s, int g);

// The percentiles 100*s/g, s = 1..g-1, as printed with `decimals` decimals.
struct PercentileTable {
  struct CutPoint {
    double percent = 0;
    std::optional<double> value;
  };
  int16_t groups = 0;
  int decimals = 0;
  std::vector<CutPoint> cutPoints;  // s = 1..groups-1
};
PercentileTable percentileTable(const AscendingValues& values, int16_t g, int decimals);

// Print decimals of the analysed variable, but at least 3.
inline int statisticDecimals(int printDecimals) { return printDecimals > 3 ? printDecimals : 3; }
int statisticDecimals(const core::ValueStore& store);

// Four report lines: mean, standard error, median, mode, spread, shape, range,
// extremes and sum, every number with `decimals` decimals.
void writeStatisticsBlock(core::ProgramState& st, const ColumnSummary& summary, int decimals);

// The percentiles, three to a line.
void writePercentileTable(core::ProgramState& st, const PercentileTable& table);

// Mean, standard deviation, minimum, maximum and n of a record whose variance is
// finished, as one piece of text: the mean and standard deviation with `d`
// decimals, the extremes with `extremeDecimals` (the same when not given).
std::string descriptiveLineText(const core::ProgramState& st, const MomentRecord& r, int d);
std::string descriptiveLineText(const core::ProgramState& st, const MomentRecord& r, int d,
                                int extremeDecimals);

}  // namespace procedures
