// T-tests: the t values of both designs and the reports' special lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/case_data.h"
#include "../support/value_stores.h"
#include "procedures/t_test.h"

namespace {

using Variable = testing_support::CaseVariable;
constexpr double blank = core::blankValue;

using testing_support::storeOfPairs;

// By hand: (1,2,3) against (4,5,6): m1 - m2 = -3, v1 = v2 = 1, so both t are
// -3/sqrt(2/3) = -3.674 with 4 and 4 degrees of freedom and F = 1.
// (1,2,3) against (2,6,10,14): v2 = 80/3 > v1 = 1, so F = v2/v1 = 26.67 with
// group 2 in the numerator; R 4.2.2 t.test(a, b, var.equal = TRUE) t -1.939862,
// t.test(a, b) t -2.267787 with df 3.295143; swapping the codes swaps the signs.
TEST(TTestValue, Independent) {
  struct Case {
    std::vector<std::pair<double, double>> pairs;
    double t, pooledT, df, f;
    bool firstVariesMore;
  };
  const Case cases[] = {
      {{{1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 99}}, -3.674, -3.674, 4, 1, false},
      {{{2, 2}, {1, 1}, {2, 6}, {1, 2}, {2, 10}, {1, 3}, {2, 14}}, -2.268, -1.940, 3.295, 26.667,
       false},
      {{{2, 1}, {2, 2}, {2, 3}, {1, 2}, {1, 6}, {1, 10}, {1, 14}}, 2.268, 1.940, 3.295, 26.667, true},
  };
  for (const Case& c : cases) {
    const procedures::TTestResults r = procedures::computeTTest(storeOfPairs(c.pairs), true, 1, 2, 2);
    EXPECT_NEAR(r.t, c.t, 5e-4);
    EXPECT_NEAR(r.pooledT, c.pooledT, 5e-4);
    EXPECT_NEAR(r.separateDf, c.df, 5e-4);
    EXPECT_NEAR(r.varianceRatio, c.f, 5e-4);
    EXPECT_EQ(r.firstVariesMore, c.firstVariesMore);
  }
}

// By hand: X (1,2,3), Y (2,4,6): differences -1,-2,-3, N*ssd - sd^2 = 42 - 36 = 6,
// t = -6/sqrt(6/2) = -3.464. Equal differences give +-99 by their sign, and
// differences that are all 0 leave t blank (a zero mean is no evidence); so
// does a constant X or Y. 1.1 - 1 and 5.1 - 5 differ only in the last bits of
// the doubles: equal differences still.
TEST(TTestValue, Paired) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> pairs;
    double t;
  };
  const Case cases[] = {
      {"worked", {{1, 2}, {2, 4}, {3, 6}}, -3.464},
      {"difference 2", {{3, 1}, {4, 2}, {7, 5}}, 99},
      {"difference -2", {{1, 3}, {2, 4}, {5, 7}}, -99},
      {"difference 0", {{1, 1}, {2, 2}, {5, 5}}, blank},
      {"difference 0 far from zero", {{1e12 + 0.1, 1e12 + 0.1}, {1e12 + 0.2, 1e12 + 0.2}}, blank},
      {"difference 0.1 far from zero", {{1e12 + 0.2, 1e12 + 0.1}, {1e12 + 0.3, 1e12 + 0.2},
                                        {1e12 + 0.7, 1e12 + 0.6}}, 99},
      {"difference 0.1", {{1.1, 1}, {2.1, 2}, {5.1, 5}, {7.1, 7}}, 99},
      {"X constant", {{1, 1}, {1, 2}, {1, 4}}, blank},
      {"Y constant", {{1, 4}, {2, 4}, {3, 4}}, blank},
  };
  for (const Case& c : cases) {
    const procedures::TTestResults r = procedures::computeTTest(storeOfPairs(c.pairs), false, 1, 2, 2);
    if (c.t == blank || std::fabs(c.t) == 99) EXPECT_EQ(r.t, c.t) << c.name;
    else EXPECT_NEAR(r.t, c.t, 5e-4) << c.name;
  }
}

// The batches sort the independent groups' values apart before adding them:
// every field of both groups' records must be what the pairs added one by one
// give, to the bit, across the batch's inner limit of 256 pairs (at it and one
// past), with codes outside both groups, the two codes alike, code 0 against
// -0, and values far from zero. The paired test goes through the same batches.
TEST(TTestValue, BatchesAddWhatPairsAdd) {
  struct Case {
    size_t pairs;
    int16_t g1, g2;
    bool independent;
  };
  const Case cases[] = {{1, 1, 2, true},    {255, 1, 2, true}, {256, 1, 2, true},
                        {257, 1, 2, true},  {1000, 0, 3, true}, {600, 2, 2, true},
                        {513, 1, 2, false}};
  const auto fields = [](const procedures::MomentRecord& r) {
    return std::vector<double>{r.n,       r.mean,    r.sumSquaredDeviations, r.sum,
                               r.minimum, r.maximum, r.origin,               r.offsetMean};
  };
  for (const Case& c : cases) {
    std::vector<data::PairValue> pairs;
    uint32_t seed = 12345;
    for (size_t i = 0; i < c.pairs; ++i) {
      seed = seed * 1103515245 + 12345;
      const int code = int(seed >> 16) % 5;
      const double x = c.independent ? (code == 0 && i % 2 ? -0.0 : double(code))
                                     : 1e6 + double(seed % 1000) / 10;
      pairs.push_back({int32_t(i + 1), x, 1e6 + double((seed >> 8) % 10000) / 100});
    }
    procedures::TTestAccumulator one = procedures::startTTest(c.independent, c.g1, c.g2);
    for (const data::PairValue& p : pairs) procedures::addTTestPair(one, p.x, p.y);
    // In one span, and in spans of uneven lengths as the reading hands them.
    procedures::TTestAccumulator whole = procedures::startTTest(c.independent, c.g1, c.g2);
    procedures::addTTestPairs(whole, pairs);
    procedures::TTestAccumulator parts = procedures::startTTest(c.independent, c.g1, c.g2);
    for (size_t i = 0; i < pairs.size(); i += 97)
      procedures::addTTestPairs(
          parts, std::span<const data::PairValue>(pairs).subspan(i, std::min<size_t>(97, pairs.size() - i)));
    for (size_t g = 0; g < 3; ++g) {
      EXPECT_EQ(fields(whole.records[g]), fields(one.records[g])) << c.pairs << " record " << g;
      EXPECT_EQ(fields(parts.records[g]), fields(one.records[g])) << c.pairs << " record " << g;
    }
    if (c.independent) {
      EXPECT_GT(one.records[1].n, 0) << c.pairs;
    }
  }
}

}  // namespace
