// The 27 statistics a resampling run can study, each computed on the value
// store by the procedure that prints it, and the one-tailed probability of the
// statistic's test.
#pragma once
#include <cstdint>

#include "core/program_state.h"
#include "numeric/distributions.h"
#include "numeric/sorting.h"
#include "procedures/pair_coefficient.h"

namespace simulation {

inline constexpr int firstEstimator = 1, lastEstimator = 27;
inline constexpr int firstUnivariateEstimator = 21;

// The estimator's name as the report prints it ("" outside 1..27).
const char* estimatorName(int code);

// Membership of the code sets the run and the report consult.
bool inReloadSet(int code);          // estimating reorders, filters or ranks the store
bool exchangedAlways(int code);      // random pairing swaps x and y half of the time
bool exchangedIfPaired(int code);    // the same for the paired t-test only
bool inUpperTailSet(int code);       // one rejection region
bool inBiasCorrectSet(int code);     // bias-corrected interval whatever the sample size
bool inNoTestSet(int code);          // no test probability

// What an estimate leaves for the test probability of the same sample, and the
// memory the estimators reuse from sample to sample.
struct EstimatorWork {
  procedures::PairCoefficientWork pair;
  numeric::ConcordanceCounts counts;  // codes 1..7
  int32_t cases = 0;      // Ns: the store's entries when the estimate began
  int32_t groupCount = 0; // k of the last analysis of variance or k-sample test
  double df = 0;          // the t-test's degrees of freedom (code 12); F's within-group df (13)
};

// The estimator's value on st.data.store; blankValue when undefined. Codes in
// the ReloadSet leave the store reordered, filtered or ranked.
double estimate(core::ProgramState& st, int code, EstimatorWork& work);

// One-tailed probability of the test of the estimate v just computed with
// `work`; blankValue for the codes without a test or when it is undefined.
double testProbability(int code, double v, const EstimatorWork& work);

// Print decimals of estimates: 4 for coefficients and test statistics, the Y
// variable's for the regression line, the X variable's otherwise; at least 3.
int estimateDecimals(int code, const core::ValueStore& store);

}  // namespace simulation
