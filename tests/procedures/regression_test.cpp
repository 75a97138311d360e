// Simple regression: the fit, the intervals on N - 2 degrees of freedom, two
// pairs, a constant variable and a perfect fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/analysis_fixture.h"
#include "../support/stored_pairs.h"
#include "numeric/distributions.h"
#include "procedures/regression.h"

namespace {

core::ValueStore pairs(const std::vector<std::pair<double, double>>& xy) {
  core::ValueStore s;
  for (auto [x, y] : xy) s.entries.push_back({x, y});
  return s;
}

// R 4.2.2: x <- 1:5; y <- c(2.1, 3.9, 6.2, 7.8, 10.1); confint(lm(y ~ x)):
// intercept -0.5803600611 .. 0.6803600611, slope 1.7999392904 .. 2.1800607096,
// on 3 degrees of freedom (qt(0.975, 3) = 3.182446305); summary: b 1.99,
// a 0.05, se(b) 0.05972157622, se(a) 0.1980740602.
TEST(Regression, IntervalsUseTheResidualDegreesOfFreedom) {
  const core::ValueStore s = pairs({{1, 2.1}, {2, 3.9}, {3, 6.2}, {4, 7.8}, {5, 10.1}});
  const auto fit = procedures::accumulateRegression(s);
  const auto res = procedures::computeRegression(s, fit, {2, 95});
  EXPECT_NEAR(fit.slope, 1.99, 1e-9);
  EXPECT_NEAR(fit.intercept, 0.05, 1e-9);
  EXPECT_NEAR(res.seSlope, 0.05972157622, 1e-9);
  EXPECT_NEAR(res.seIntercept, 0.1980740602, 1e-9);
  EXPECT_EQ(res.t, numeric::tQuantile(0.975, 3));
  EXPECT_NEAR(res.interceptLow, -0.5803600611, 1e-9);
  EXPECT_NEAR(res.interceptHigh, 0.6803600611, 1e-9);
  EXPECT_NEAR(res.slopeLow, 1.7999392904, 1e-9);
  EXPECT_NEAR(res.slopeHigh, 2.1800607096, 1e-9);
}

TEST(Regression, ConstantVariableHasNoFit) {
  for (const auto& xy : std::vector<std::vector<std::pair<double, double>>>{
           {{1, 5}, {2, 5}, {3, 5}}, {{4, 1}, {4, 2}, {4, 3}}, {{1, 1}}, {}}) {
    EXPECT_EQ(procedures::accumulateRegression(pairs(xy)).r, core::blankValue) << xy.size();
  }
}

struct RegressionReport : ::testing::Test {
  testing_support::AnalysisFixture fx{{"X", "Y"}};
  std::string run(const std::vector<std::pair<double, double>>& xy, bool plots) {
    auto& st = *fx.st;
    fx.lists({1}, {2});
    st.run.pairX = st.run.pairY = 1;
    st.options.outputWidth = 80;
    st.options.regrTwoTailed = 1;
    st.options.regrPlotXY = plots;
    st.options.regrPlotResiduals = plots;
    st.options.regrConfidenceLevel = 95;
    st.data.store = pairs(xy);
    testing_support::runOnStoredPairs(st, procedures::streamRegression);
    return fx.report();
  }
};

bool hasUnprintable(const std::string& r) {
  return r.find("nan") != std::string::npos || r.find("inf") != std::string::npos;
}

TEST_F(RegressionReport, ConstantVariableIsRefusedBeforeAnyPlot) {
  const std::string r = run({{4, 1}, {4, 2}, {4, 3}}, true);
  EXPECT_EQ(r, "\r\n*** Unable to calculate this statistic ***\r\n");
}

TEST_F(RegressionReport, TwoPairsLeaveWhatNeedsResidualsBlank) {
  const std::string r = run({{1, 2}, {3, 5}}, true);
  EXPECT_FALSE(hasUnprintable(r)) << r;
  // Residual line: df 0, sum of squares 0, and a blank mean square.
  EXPECT_NE(r.find("       Residual           0         .0000              \r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("Y = .5000 + (X * 1.5000)"), std::string::npos) << r;
  EXPECT_NE(r.find("*** Perfect correlation -- No residual ***"), std::string::npos) << r;
  // Intercept and slope with blanks for the standard errors and intervals.
  EXPECT_NE(r.find("       Intercept       .5000" + std::string(11 + 15, ' ') + " To " +
                   std::string(11, ' ')), std::string::npos) << r;
}

TEST_F(RegressionReport, PerfectFitOfManyPairsPrintsNoInfiniteRatio) {
  const std::string r = run({{1, 3}, {2, 5}, {3, 7}, {4, 9}}, true);
  EXPECT_FALSE(hasUnprintable(r)) << r;
  EXPECT_NE(r.find("R =  1.0000"), std::string::npos) << r;
  EXPECT_NE(r.find("*** Perfect correlation -- No residual ***"), std::string::npos) << r;
}

// Ten places to three units, place 11 + Round(10 * units / 3) with halves away
// from zero, so -3.0, 0.0 and 3.0 fall on the dots labelled with them; 3.2
// units lies beyond the strip and marks nothing (places by hand).
TEST(Regression, ResidualStripPlacesTheStandardizedResidual) {
  struct Case { double residual; size_t at; };  // npos: no mark
  const size_t none = std::string::npos;
  for (const Case& c : std::vector<Case>{{0, 10}, {3, 20}, {-3, 0}, {3.1, 20}, {-3.1, 0},
                                         {3.2, none}, {-3.2, none}, {0.1, 10}, {0.2, 11},
                                         {-0.2, 9}, {1.5, 15}, {-1.5, 5}}) {
    const std::string strip = procedures::residualStrip(2 * c.residual, 2);
    EXPECT_EQ(strip.size(), 21u);
    EXPECT_EQ(strip.find('*'), c.at) << c.residual;
  }
}

}  // namespace
