// The exact tail of a rank sum against R 4.2.2: pwilcox without ties, and full
// enumeration of the mid-rank sums with combn where there are ties:
//   tieTail <- function(v, g) { r <- rank(v); m <- sum(g); s <- sum(r[g])
//     all <- combn(length(v), m, function(i) sum(r[i]))
//     c(mean(all <= s + 1e-9), mean(all >= s - 1e-9)) }
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/rank_sum_distribution.h"
#include "tolerance.h"

namespace {

using numeric_test::closeTo;

std::vector<int64_t> oneTo(int32_t n) {
  std::vector<int64_t> s;
  for (int32_t i = 1; i <= n; ++i) s.push_back(i);
  return s;
}

// Twice the mid-ranks of the values, and twice the rank sum of the flagged ones.
std::vector<int64_t> doubledMidRanks(const std::vector<double>& v, const std::vector<int>& in,
                                     int64_t& groupSum) {
  std::vector<int64_t> s;
  groupSum = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    int64_t below = 0, equal = 0;
    for (double w : v) below += w < v[i], equal += w == v[i];
    s.push_back(2 * below + equal + 1);
    if (in[i]) groupSum += s.back();
  }
  return s;
}

// Ranks 1..m+n, a group of m with U = u: P(U <= u) = pwilcox(u, m, n); the
// same group reflected to the top of the ranks has the same upper tail.
TEST(RankSumTail, WithoutTiesAgreesWithPwilcox) {
  const struct {
    int32_t m, n;
    int64_t u;
    double p;
  } cases[] = {
      {1, 1, 0, 0.5},
      {3, 4, 0, 0.028571428571428571},
      {3, 4, 2, 0.11428571428571428},
      {2, 2, 0, 0.16666666666666666},
      {5, 7, 9, 0.10101010101010102},
      {10, 12, 30, 0.025162144357190799},
      {12, 40, 150, 0.025525807714518508},
      {50, 50, 900, 0.0077619726153561764},
      {50, 50, 1000, 0.042725607759136364},
      {50, 50, 1250, 0.50136889550076946},  // at the mean
  };
  for (const auto& c : cases) {
    const int32_t total = c.m + c.n;
    const int64_t sum = c.u + int64_t(c.m) * (c.m + 1) / 2;
    EXPECT_TRUE(closeTo(numeric::rankSumTail(sum, c.m, oneTo(total)), c.p, 0, 1e-12))
        << "m = " << c.m << ", n = " << c.n << ", U = " << c.u;
    const int64_t reflected = int64_t(c.m) * (total + 1) - sum;
    if (reflected != sum) {
      EXPECT_TRUE(closeTo(numeric::rankSumTail(reflected, c.m, oneTo(total)), c.p, 0, 1e-12))
          << "reflected: m = " << c.m << ", n = " << c.n << ", U = " << c.u;
    }
  }
}

TEST(RankSumTail, MidRanksOfTiesAgreeWithFullEnumeration) {
  const struct {
    std::vector<double> v;
    std::vector<int> in;
    double p;
  } cases[] = {
      // v1, group sum 27 below its mean 32.5: P(S <= 27)
      {{1, 2, 2, 3, 3, 3, 4, 5, 5, 6, 7, 7}, {1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0},
       0.20959595959595959},
      // its complement, sum 51 above the mean 45.5: P(S >= 51), the same event
      {{1, 2, 2, 3, 3, 3, 4, 5, 5, 6, 7, 7}, {0, 0, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1},
       0.20959595959595959},
      // four tie groups of 20 values, 12 in the group, sum 103.5 below 126
      {{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4},
       {1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0},
       0.035087719298245612},
  };
  for (const auto& c : cases) {
    int64_t sum = 0;
    const std::vector<int64_t> scores = doubledMidRanks(c.v, c.in, sum);
    int32_t m = 0;
    for (int f : c.in) m += f;
    EXPECT_TRUE(closeTo(numeric::rankSumTail(sum, m, scores), c.p, 0, 1e-12)) << "sum = " << sum;
  }
}

// 512 cases, 127 in the group: the work reaches the limit at an excess of
// 4 095 over the least sum, and one more is refused.
TEST(RankSumTail, RefusedPastTheWorkLimit) {
  EXPECT_EQ(numeric::rankSumWork(4095, 512, 127), numeric::rankSumWorkLimit);
  const int64_t least = 127 * 128 / 2;
  EXPECT_LT(numeric::rankSumTail(least + 4096, 127, oneTo(512)), 0);
  // Far out in the tail the same groups stay cheap: only the first sum exists.
  EXPECT_TRUE(closeTo(numeric::rankSumTail(least, 127, oneTo(512)),
                      std::exp(std::lgamma(128.0) + std::lgamma(386.0) - std::lgamma(513.0)), 0,
                      1e-9));
}

}  // namespace
