// T-tests: the t values of both designs and the reports' special lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/case_data.h"
#include "procedures/t_test.h"

namespace {

using Variable = testing_support::CaseVariable;
constexpr double blank = core::blankValue;

core::ValueStore storeOf(const std::vector<std::pair<double, double>>& pairs) {
  core::ValueStore s;
  for (auto [x, y] : pairs) s.entries.push_back({x, y});
  return s;
}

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
    const procedures::TTestResults r = procedures::tTestValue(storeOf(c.pairs), true, 1, 2);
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
    const procedures::TTestResults r = procedures::tTestValue(storeOf(c.pairs), false, 1, 2);
    if (c.t == blank || std::fabs(c.t) == 99) EXPECT_EQ(r.t, c.t) << c.name;
    else EXPECT_NEAR(r.t, c.t, 5e-4) << c.name;
  }
}

struct TTestRun : ::testing::Test, testing_support::CaseDataRun {
  std::string run(uint8_t independent, uint8_t twoTailed) {
    auto& o = fx->st->options;
    o.ttestIndependent = independent;
    o.ttestGroup1 = 1;
    o.ttestGroup2 = 2;
    o.twoTailed = twoTailed;
    o.outputWidth = 10;
    o.extendedAscii = 1;
    const size_t before = fx->report().size();
    procedures::runTTest(*fx->st);
    return fx->report().substr(before);
  }
  // The last line that holds a vertical bar: the value line of either design.
  static std::string valueLine(const std::string& r) {
    const size_t bar = r.rfind(char(0xB3));
    const size_t start = r.rfind('\n', bar) + 1;
    return r.substr(start, r.find('\r', bar) - start);
  }
};

// The one-tailed probabilities of t and r are doubled for two tails; the F
// probability is doubled in both settings. Independent case: groups (1,2,3)
// and (4,5,7); R 4.2.2 t.test(c(1,2,3), c(4,5,7), var.equal = TRUE): t -3.1623,
// p two-sided .03411; F = 2.333 with (2, 2) df, var.test p .6000.
TEST_F(TTestRun, TailsDoubleTheProbabilities) {
  dataSet({{"G", core::TypeNumber, 0, 'x'}, {"Y", core::TypeNumber, 0, 'y'}},
          {{1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {2, 7}});
  const std::string two = valueLine(run(1, 1)), one = valueLine(run(1, 0));
  EXPECT_NE(two.find("2.33  .600"), std::string::npos) << two;
  EXPECT_NE(one.find("2.33  .600"), std::string::npos) << one;
  EXPECT_NE(two.find("-3.16       4      .034"), std::string::npos) << two;
  EXPECT_NE(one.find("-3.16       4      .017"), std::string::npos) << one;
}

// A grouping value that matches no case: the message and nothing else.
TEST_F(TTestRun, EmptyGroup) {
  dataSet({{"G", core::TypeNumber, 0, 'x'}, {"Y", core::TypeNumber, 0, 'y'}},
          {{1, 1}, {1, 2}, {3, 4}, {3, 5}});
  const std::string r = run(1, 1);
  EXPECT_NE(r.find("\r\n*** Fewer than two non empty groups ***\r\n"), std::string::npos) << r;
  EXPECT_EQ(r.find("of Cases"), std::string::npos) << r;
}

// A group without variation: the group lines, then the message.
TEST_F(TTestRun, GroupWithoutVariance) {
  dataSet({{"G", core::TypeNumber, 0, 'x'}, {"Y", core::TypeNumber, 0, 'y'}},
          {{1, 1}, {1, 1}, {2, 4}, {2, 5}});
  const std::string r = run(1, 1);
  EXPECT_NE(r.find("G        = 1           2        1.000       .000      .000\r\n"),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("*** No variance for independent sample t-test ***"), std::string::npos) << r;
}

// Paired with a constant X: t, r and their probabilities print as blanks, the
// differences are still described. X (5,5,5), Y (1,2,6): differences 4, 3, -1,
// mean 2, sd sqrt(7) = 2.6458, se 1.5275 (by hand); 2 degrees of freedom.
TEST_F(TTestRun, PairedWithConstantVariable) {
  dataSet({{"A", core::TypeNumber, 0, 'x'}, {"B", core::TypeNumber, 0, 'y'}},
          {{5, 1}, {5, 2}, {5, 6}});
  const std::string line = valueLine(run(0, 1));
  const std::string bar(1, char(0xB3));
  EXPECT_EQ(line, "    2.0000    2.6458    1.5275   " + bar + std::string(14, ' ') + " " + bar +
                      std::string(8, ' ') + "       2" + std::string(10, ' '));
}

// The paired example with its correlation: X (1,2,3), Y (2,4,6) have r = 1, so
// the probability of r is 0; t -3.46 with 2 df, two-tailed p .074 (R 4.2.2
// t.test(c(1,2,3), c(2,4,6), paired = TRUE): p-value 0.07418).
TEST_F(TTestRun, PairedExample) {
  dataSet({{"A", core::TypeNumber, 0, 'x'}, {"B", core::TypeNumber, 0, 'y'}},
          {{1, 2}, {2, 4}, {3, 6}});
  const std::string line = valueLine(run(0, 1));
  const std::string bar(1, char(0xB3));
  EXPECT_EQ(line, "   -2.0000    1.0000     .5774   " + bar + " 1.000    .000 " + bar +
                      "   -3.46       2      .074");
}

}  // namespace
