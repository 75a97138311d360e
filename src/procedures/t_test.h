// T-tests: two groups of Y split by two codes of X (independent samples), or X
// and Y measured on the same cases (paired samples).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/program_state.h"
#include "data/pair_stream.h"
#include "procedures/regression_sums.h"
#include "procedures/univariate_stats.h"

namespace procedures {

// The pairs' sums while they are added.
struct TTestAccumulator {
  bool independent = true;
  int16_t group1 = 0, group2 = 0;
  // Independent: 1 and 2 the y of the two groups (0 is not needed and stays
  // empty). Paired: 0 the differences x - y, 1 the x values, 2 the y values.
  std::array<MomentRecord, 3> records{};
  double scale = 0;                // paired: the largest magnitude of a value
  PairSums xWithY;    // paired: for the correlation of X and Y
};

// Independent with the group codes g1 and g2, else paired.
TTestAccumulator startTTest(bool independent, int16_t g1, int16_t g2);
void addTTestPair(TTestAccumulator& a, double x, double y);
// addTTestPair for each pair in turn.
void addTTestPairs(TTestAccumulator& a, std::span<const data::PairValue> pairs);

// Every result held to 6-byte real precision where the report prints it so;
// blankValue where it cannot be computed. The records' variances are finished.
struct TTestResults {
  std::array<MomentRecord, 3> records{};  // as in the accumulator
  // Standard deviation and standard error of each record's values.
  std::array<double, 3> standardDeviation{}, standardError{};
  // Separate-variance t, or the paired t: +-99 for equal differences other
  // than 0, blankValue when every difference is 0.
  double t = core::blankValue;
  // Independent: the pooled-variance t and its probability (N1 + N2 - 2
  // degrees of freedom), the separate-variance estimate's degrees of freedom
  // and probability, the larger group variance over the smaller with its
  // two-tailed probability. Paired: probability is that of t (N - 1 degrees
  // of freedom), r the correlation of X and Y and rProbability its own.
  double pooledT = core::blankValue, pooledDf = core::blankValue;
  double pooledProbability = core::blankValue;
  double separateDf = core::blankValue;
  double probability = core::blankValue;
  double varianceRatio = core::blankValue;
  double varianceRatioProbability = core::blankValue;
  bool firstVariesMore = false;  // group 1 has the larger variance (F's numerator)
  double r = core::blankValue, rProbability = core::blankValue;
  // Paired, over the differences: mean, standard deviation and standard error
  // (blankValue without cases) and N - 1 (negative without cases).
  double differenceMean = core::blankValue, differenceSd = core::blankValue;
  double differenceSe = core::blankValue;
  int32_t df = -1;
};

// The t-test of the pairs added; tails (1 or 2) scales every t and r
// probability. t is blankValue when group 1 or group 2 (paired: X or Y)
// does not vary.
TTestResults computeTTest(const TTestAccumulator& a, int tails);
// The same of the store's pairs.
TTestResults computeTTest(const core::ValueStore& store, bool independent, int16_t g1, int16_t g2,
                          int tails);

// Count, mean, standard deviation and standard error of record g; "" when it
// is empty.
std::string groupSummaryText(const core::ProgramState& st, const TTestResults& res, int g,
                             int decimals);

// The report of one pair: the group lines and the pooled and separate estimates.
void writeIndependentReport(core::ProgramState& st, const TTestResults& res, int xVariable,
                            int decimals);
// The report of one pair: X, Y, then the differences with r and t.
void writePairedReport(core::ProgramState& st, const TTestResults& res, int xVariable,
                       int yVariable, int xDecimals, int yDecimals);

// Command 402, one pair: accumulates while the pair is read, then reports.
data::PairAccumulation streamTTest(core::ProgramState& st);
// Its title, by the design the options choose.
const char* tTestTitle(const core::OptionSet& options);

}  // namespace procedures
