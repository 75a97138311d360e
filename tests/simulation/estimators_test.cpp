// The estimators on one small sample, against R 4.2.2 (commands in each case),
// and the test probabilities with the tests' own degrees of freedom.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/estimator_table.h"
#include "procedures/t_test.h"
#include "simulation/estimators.h"

namespace {

// x: group codes 1 and 2; y: the measure.
// R: x <- c(1,1,1,1,2,2,2,2); y <- c(3,5,8,6,4,7,9,12)
const std::vector<double> xs = {1, 1, 1, 1, 2, 2, 2, 2};
const std::vector<double> ys = {3, 5, 8, 6, 4, 7, 9, 12};

// The estimators need only the sample and the options: no program state.
struct Sample {
  Sample() {
    o.ttestIndependent = 1;
    o.ttestGroup1 = o.mwGroup1 = o.medianGroup1 = 1;
    o.ttestGroup2 = o.mwGroup2 = o.medianGroup2 = 2;
    o.onewayRangeLow = o.kwRangeLow = 1;
    o.onewayRangeHigh = o.kwRangeHigh = 2;
    o.medianExtended = 0;
    fill(xs, ys);
  }
  void fill(const std::vector<double>& x, const std::vector<double>& y) {
    auto& s = store;
    s.entries.clear();
    for (size_t i = 0; i < x.size(); ++i) s.entries.push_back({x[i], y[i]});
    s.sortedBy = 0;
  }
  double estimate(int code) {
    fill(xs, ys);
    return simulation::estimate(code, store, o, work);
  }
  double estimateOnStore(int code) { return simulation::estimate(code, store, o, work); }
  core::ValueStore store;
  core::OptionSet o{};
  simulation::EstimatorWork work;
};

// Hand counts for 1..7: P = 12, Q = 4, 12 pairs tied on x only, 28 pairs, m = 2.
// For 21..27 the univariate estimators read x: R mean(x) etc.
TEST(Estimators, EachCodeComputesItsStatistic) {
  struct Case {
    int code;
    double expected;
    const char* source;
  } cases[] = {
      {1, 8.0 / 28, "tau-a (P-Q)/28"},
      {2, 0.3779644730, "cor(x, y, method = 'kendall')"},
      {3, 0.5, "tau-c 2m(P-Q)/(n^2(m-1))"},
      {4, 16.0 / 44, "Somers' d symmetric 2(P-Q)/(16+28)"},
      {7, 0.5, "gamma (P-Q)/(P+Q)"},
      {8, 0.4364357805, "cor(x, y, method = 'spearman')"},
      {9, 0.4583492485, "cor(x, y)"},
      {10, 2.5, "coef(lm(y ~ x))[2]"},
      {11, 3.0, "coef(lm(y ~ x))[1]"},
      {12, -1.2632278816, "t.test(y[x==1], y[x==2])$statistic"},
      {13, 1.5957446809, "anova(lm(y ~ factor(x)))$F[1]"},
      {14, -2.5, "mean(g1) - mean(g2)"},
      {15, -7.0, "var(g1) - var(g2)"},
      {16, -1.154701, "(U - n1 n2 / 2) / sqrt(n1 n2 (n + 1) / 12), U = 4, no ties"},
      {17, -2.5205041513, "T = 0 (every d < 0), n' = 8: -18 / sqrt(51)"},
      {18, 2.4748737342, "m = 8 of 8: (8 - .5 - 4) / (.5 sqrt(8))"},
      {19, 1.3333333333, "kruskal.test(y ~ factor(x))$statistic"},
      {20, 2.0, "median 6.5: chisq.test(matrix(c(1,3,3,1),2), correct = FALSE)"},
      {21, 1.5, "mean(x)"},
      {22, 0.2857142857, "var(x)"},
      {23, 0.5345224838, "sd(x)"},
      {24, 0.1889822365, "sd(x) / sqrt(8)"},
      {25, 1.5, "median(x)"},
      {26, -2.0, "mean((x-m)^4)/m2^2 - 3"},
      {27, 0.0, "mean((x-m)^3)/m2^1.5"},
  };
  for (const Case& c : cases) {
    Sample s;
    EXPECT_NEAR(s.estimate(c.code), c.expected, 2e-6) << c.code << " " << c.source;
  }
}

TEST(Estimators, UndefinedOnASampleThatCannotCarryThem) {
  Sample s;
  // One group only: no t, F, U, H or median test; a constant x: no correlation.
  s.fill({1, 1, 1}, {3, 4, 5});
  for (int code : {9, 10, 12, 13, 14, 16, 19, 20}) {
    s.fill({1, 1, 1}, {3, 4, 5});
    EXPECT_EQ(s.estimateOnStore(code), core::blankValue) << code;
  }
}

// U = n1 n2 / 2 gives Z = 0, not an undefined value; H = 0 is not corrected.
TEST(Estimators, CentredRankStatisticsAreZero) {
  Sample s;
  s.fill({1, 2, 2, 1}, {1, 2, 3, 4});
  EXPECT_EQ(s.estimateOnStore(16), 0.0);
  s.fill({1, 2, 2, 1, 1, 2}, {1, 1, 2, 2, 3, 3});
  EXPECT_EQ(s.estimateOnStore(19), 0.0);
}

// The t-test's own degrees of freedom: Welch's for two groups, pairs - 1 when
// paired. R: pt(-1.2632278816, 5.0015094340) = 0.1310960425;
// t.test(x, y, paired = TRUE): t = -5.4745660820, df 7, pt(t, 7) = 0.0004656653.
TEST(Estimators, StudentTProbabilityUsesTheTestsDegreesOfFreedom) {
  Sample s;
  double t = s.estimate(12);
  EXPECT_NEAR(procedures::computeTTest(s.store, true, 1, 2, 1).separateDf, 5.0015094340, 1e-6);
  EXPECT_NEAR(simulation::testProbability(12, t, s.work), 0.1310960425, 2e-4);
  s.o.ttestIndependent = 0;
  t = s.estimate(12);
  EXPECT_NEAR(t, -5.4745660820, 1e-6);
  EXPECT_EQ(procedures::computeTTest(s.store, false, 1, 2, 1).df, 7);
  EXPECT_NEAR(simulation::testProbability(12, t, s.work), 0.0004656653, 2e-5);
}

// Each test's probability as its own computation leaves it, one-tailed. R:
// pf(1.5957446809, 1, 6, lower.tail = FALSE) = 0.2533739644;
// pchisq(1.3333333333, 1, lower.tail = FALSE) = 0.2482130789; pnorm(-1.154701) = 0.1241065;
// pnorm(-18/sqrt(51)) = 0.0058593428; pnorm(-3.5/(.5*sqrt(8))) = 0.0066641644;
// pchisq(2, 1, lower.tail = FALSE) = 0.1572992071.
TEST(Estimators, TestProbabilities) {
  Sample s;
  const struct {
    int code;
    double p, tolerance;
  } cases[] = {{13, 0.2533739644, 1e-4}, {19, 0.2482130789, 1e-4}, {16, 0.1241065, 1e-5},
               {17, 0.0058593428, 1e-6}, {18, 0.0066641644, 1e-6}, {20, 0.1572992071, 1e-6}};
  for (const auto& c : cases) {
    const double v = s.estimate(c.code);
    EXPECT_NEAR(simulation::testProbability(c.code, v, s.work), c.p, c.tolerance) << c.code;
  }
  for (int code : {10, 11, 14, 15, 21, 25, 27})
    EXPECT_EQ(simulation::testProbability(code, s.estimate(code), s.work), core::blankValue) << code;
}

// Every estimator's row against the code sets as the run and the report use
// them: the samples it changes, the exchange under random pairing, the one
// rejection region, the bias-corrected interval, the test, the decimals.
TEST(Estimators, EveryEstimatorsProperties) {
  const std::set<int> reloads = {9, 15, 16, 17, 18, 19, 20, 21, 22};
  const std::set<int> exchangedAlways = {17, 18}, exchangedIfPaired = {12, 14, 15};
  const std::set<int> upperTail = {13, 19, 20};
  const std::set<int> biasCorrected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 21};
  const std::set<int> noTest = {10, 11, 14, 15, 21, 22, 23, 24, 25, 26, 27};
  const std::set<int> fourDecimals = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 16, 17, 18, 19, 20, 26, 27};
  const std::set<int> yDecimals = {10, 11};
  const char* names[] = {"Kendall's Tau-a", "Kendall's Tau-b", "Kendall-Stuart's Tau-c",
                         "Somer's D : symmetric", "Somer's D : X dependent",
                         "Somer's D : Y dependent", "Goodman-Kruskal's Gamma", "Spearman's R",
                         "Pearson's R", "Regression slope", "Regression intercept", "Student T",
                         "Student F", "Diff. between means", "Diff. between variance",
                         "Mann-Whitney U test (Z)", "Wilcoxon signed-rank test", "Sign test (Z)",
                         "Kruskal-Wallis Anova", "Median test", "Mean", "Variance",
                         "Standard deviation", "Standard error", "Median", "Kurtosis",
                         "Skewness"};
  core::ValueStore store;  // X printed with 5 decimals, Y with 1 (raised to 3)
  store.printDecimalsX = 5;
  store.printDecimalsY = 1;
  for (int code = 1; code <= 27; ++code) {
    const core::EstimatorProperties& e = core::estimator(code);
    EXPECT_STREQ(core::estimatorName(code), names[code - 1]) << code;
    EXPECT_EQ(e.reloads, reloads.count(code) == 1) << code;
    EXPECT_EQ(simulation::exchanges(code, true), exchangedAlways.count(code) == 1) << code;
    EXPECT_EQ(simulation::exchanges(code, false),
              exchangedAlways.count(code) + exchangedIfPaired.count(code) == 1) << code;
    EXPECT_EQ(e.upperTail, upperTail.count(code) == 1) << code;
    EXPECT_EQ(e.biasCorrected, biasCorrected.count(code) == 1) << code;
    EXPECT_EQ(e.test, noTest.count(code) == 0) << code;
    const int d = fourDecimals.count(code) ? 4 : yDecimals.count(code) ? 3 : 5;
    EXPECT_EQ(simulation::estimateDecimals(code, store), d) << code;
  }
  EXPECT_STREQ(core::estimatorName(0), "");
  EXPECT_STREQ(core::estimatorName(28), "");
}

}  // namespace
