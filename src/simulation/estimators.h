// The 27 statistics a resampling run can study, each computed on a sample by
// the procedure that prints it, and the one-tailed probability of the
// statistic's test.
#pragma once
#include <cstdint>

#include "core/data_state.h"
#include "core/estimator_table.h"
#include "core/option_set.h"
#include "numeric/distributions.h"
#include "procedures/pair_coefficient.h"

namespace simulation {

// Random pairing swaps the x and y of a drawn pair half of the time for this
// estimator, given whether the t-test is for independent samples.
bool exchanges(int code, bool independent);

// What an estimate leaves for the test probability of the same sample, and the
// memory the estimators reuse from sample to sample.
struct EstimatorWork {
  procedures::PairCoefficientWork pair;
  numeric::ConcordanceCounts counts;  // codes 1..7
  int32_t cases = 0;  // Ns: the store's entries when the estimate began
  // The one-tailed probability of the test's own computation (codes 12, 13
  // and 16..20); blankValue when it has none.
  double probability = core::blankValue;
};

// The estimator's value on the sample, with the options it reads (the groups,
// ranges and kind of t-test); blankValue when undefined. The rank tests, the
// median and the shape statistics leave the sample filtered, ranked or sorted.
double estimate(int code, core::ValueStore& sample, const core::OptionSet& o, EstimatorWork& work);

// One-tailed probability of the test of the estimate v just computed with
// `work`; blankValue for the estimators without a test or when it is undefined.
double testProbability(int code, double v, const EstimatorWork& work);

// Print decimals of estimates: 4, the Y variable's or the X variable's; at
// least 3.
int estimateDecimals(int code, const core::ValueStore& store);

}  // namespace simulation
