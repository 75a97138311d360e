// The exact permutation distribution of a rank sum: under the null hypothesis
// every m of the N cases is equally likely to form the group, so the group's
// sum of (mid-)ranks has a distribution that counting subsets gives exactly,
// ties included.
#pragma once
#include <cstdint>
#include <vector>

namespace numeric {

// Cells the counting may visit (cases times group size times the span of sums
// it follows); beyond it the exact tail is not attempted.
inline constexpr int64_t rankSumWorkLimit = int64_t(1) << 28;

// The cells the tail of a group sum `excess` above its least possible value
// costs with n cases and a group of m.
int64_t rankSumWork(int64_t excess, int32_t n, int32_t m);

// The one-tailed probability of the group's score sum on the side of its mean
// where it lies: P(S <= sum) at or below the mean, P(S >= sum) above it.
// `scores` are the whole-number scores of all N cases (twice the mid-ranks
// when there are ties), `m` of them the group's. Negative when the work
// exceeds rankSumWorkLimit.
double rankSumTail(int64_t sum, int32_t m, std::vector<int64_t> scores);

}  // namespace numeric
