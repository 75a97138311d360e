// The histogram of column 1 of the value store, horizontal (one line per
// interval) or vertical (one column per interval), with the expected counts of
// a normal distribution when asked.
#pragma once
#include <cstdint>
#include <vector>

#include "core/program_state.h"
#include "procedures/univariate_stats.h"
#include "procedures/value_count.h"

namespace procedures {

// What the user asked for; minimum and increment hold the system-missing value
// when they are to be chosen.
struct HistogramSettings {
  bool vertical = false;
  bool normal = false;
  int intervals = 10;
  double minimum = core::systemMissing;
  double increment = core::systemMissing;
};

// Expected count of [a, b) among n values of a normal distribution with mean
// mu and standard deviation s (s > 0); 6-byte.
double expectedCount(double a, double b, double mu, double s, double n);

struct HistogramChart {
  bool vertical = false;
  int intervals = 0;     // after the adjustment to the report width
  bool adjusted = false; // the vertical chart had to drop intervals
  double minimum = 0, increment = 1;
  std::vector<int32_t> counts;   // counts[i - 1]: interval i
  int32_t unit = 1;              // chartUnit of the largest count
  bool curve = false;            // the normal curve is drawn (asked, variance not 0)
  std::vector<double> expected;  // expected[i - 1]: interval i, when curve
  std::vector<double> midpoints; // midpoints[i - 1]: interval i, as the horizontal chart prints it
  int midpointDecimals = 0;
  double end = 0;                // the last interval's upper bound, as the vertical chart prints it
  int boundDecimals = 0;         // of the vertical chart's two bounds
};

// The chart of the store's first values for a report `outputWidth` wide.
HistogramChart computeHistogram(const HistogramSettings& settings, const core::ValueStore& store,
                                int outputWidth);
// The same chart of values given with their counts (in any order), whose
// moments, variance finished, are known.
HistogramChart computeHistogram(const HistogramSettings& settings,
                                const std::vector<ValueCount>& values, const MomentRecord& moments,
                                int outputWidth);

void writeHistogram(core::ProgramState& st, const HistogramChart& chart);

}  // namespace procedures
