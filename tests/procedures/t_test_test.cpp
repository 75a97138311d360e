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

}  // namespace
