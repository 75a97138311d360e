// What a resampling run prints: the heading before the drawing, and after it
// the statistics, confidence intervals, percentiles and histogram of the
// estimates and the power or type I error table, computed from the sorted
// estimates into one results record before a line is written.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "procedures/histogram.h"
#include "procedures/univariate_stats.h"

namespace simulation {

enum SimulationCommand : int { Univariate = 1, Bivariate = 2, RandomPairing = 3 };

// One run: its estimator, sizes and observed value.
struct SimulationRun {
  int command = Univariate;
  int code = 0;
  int32_t n = 0;      // cases observed
  int32_t ns = 0;     // cases in each sample
  int32_t b = 0;      // samples
  double observed = 0;
  uint32_t seed = 0;
  int decimals = 3;   // of the estimates
};

// v(1) <= ... <= v(B), indexed from 1; v(B + 1) is v(B).
double sortedEstimate(const core::ValueStore& results, int32_t k);

// Lower and upper limit of the interval that leaves the shares pl below and pu
// above it; blankValue for a limit whose position falls below 1.
struct IntervalLimits {
  double lower = core::blankValue, upper = core::blankValue;
};
IntervalLimits percentileInterval(const core::ValueStore& results, double pl, double pu);

// The shares the bias-corrected interval leaves below and above it at the
// tail share a per side, for p0 (0 < p0 < 1) of the estimates below the
// observed value.
struct TailShares {
  double below = 0, above = 0;
};
TailShares biasCorrectedShares(double p0, double a);

// The confidence levels printed, in order, for the extra level v (percent).
int confidenceLevels(double v, double levels[4]);

// Counts of test probabilities strictly below alpha among the results.
int32_t countBelow(const core::ValueStore& results, double alpha);

// One line of the confidence intervals: the level (percent), its percentile
// interval and, when printed, its bias-corrected interval.
struct ConfidenceLine {
  double level = 0;
  IntervalLimits percentile;
  std::optional<IntervalLimits> biasCorrected;
};

// One row of the power or type I error table: alpha and the percentages of
// the results rejected, one-tailed (or the only column) and two-tailed.
struct RejectionRow {
  double alpha = 0;
  double firstColumn = 0, twoTails = 0;
};

// Everything printed after the drawing, as asked for by the options; a part
// not asked for is left empty.
struct SimulationResults {
  std::optional<procedures::ColumnSummary> summary;
  int summaryDecimals = 0;
  bool confidence = false;
  bool correctedHeading = false;
  int32_t below = 0;  // estimates strictly below the observed value
  std::vector<ConfidenceLine> intervals;
  std::optional<procedures::PercentileTable> percentiles;
  std::optional<procedures::HistogramChart> histogram;
  bool upperTail = false;
  std::vector<RejectionRow> rejection;  // empty: no table
};

// The results from the estimates sorted ascending (first value the estimate,
// second its test probability; printDecimalsX the estimate's decimals).
SimulationResults computeSimulationResults(const SimulationRun& run, const core::ValueStore& sorted,
                                           const core::OptionSet& o);

void writeSimulationHeading(core::ProgramState& st, const SimulationRun& run);
void writeSimulationReport(core::ProgramState& st, const SimulationRun& run,
                           const SimulationResults& results);

}  // namespace simulation
