// T-tests: two groups of Y split by two codes of X (independent samples), or X
// and Y measured on the same cases (paired samples).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/program_state.h"
#include "procedures/univariate_stats.h"

namespace procedures {

// Every result held to 6-byte real precision; blankValue where it cannot be
// computed. The records' variances are finished.
struct TTestResults {
  // Independent: 0 every used y, 1 and 2 the y of the two groups.
  // Paired: 0 the differences x - y, 1 the x values, 2 the y values.
  std::array<MomentRecord, 3> records{};
  // Separate-variance t, or the paired t: +-99 for equal differences other
  // than 0, blankValue when every difference is 0.
  double t = core::blankValue;
  double pooledT = core::blankValue;
  double separateDf = core::blankValue;
  // Degrees of freedom of t (the separate estimate's, or pairs - 1 when
  // paired) and its one-tailed probability.
  double df = core::blankValue;
  double p = core::blankValue;
  double varianceRatio = core::blankValue;  // the larger group variance over the smaller
  bool firstVariesMore = false;             // group 1 has the larger variance (F's numerator)
};

// The t of the store's pairs: independent with the group codes g1 and g2, else
// paired. t is blankValue when group 1 or group 2 (paired: X or Y) does not vary.
TTestResults tTestValue(const core::ValueStore& store, bool independent, int16_t g1, int16_t g2);

// Count, mean, standard deviation and standard error of a finished record; ""
// when it is empty.
std::string groupSummaryText(const core::ProgramState& st, const MomentRecord& r, int decimals);

// The report of one pair: the group lines and the pooled and separate estimates.
void writeIndependentReport(core::ProgramState& st, const TTestResults& res, int xVariable,
                            int decimals);
// The report of one pair: X, Y, then the differences with r and t; r is
// blankValue when X or Y does not vary.
void writePairedReport(core::ProgramState& st, const TTestResults& res, double r, int xVariable,
                       int yVariable, int xDecimals, int yDecimals);

// Command 402: every X variable (outer) with every Y variable (inner), a
// variable with itself passed over.
void runTTest(core::ProgramState& st);

}  // namespace procedures
