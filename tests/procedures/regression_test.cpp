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

// The residual sum of squares, kept up to date as the pairs are added, against
// R 4.2.2's deviance(lm(...)) of the same doubles (each data set moved back by
// an exact subtraction in R, so its QR works on small numbers):
// - i <- 1:20; y <- 1e6 + 3*i + ((i*7) %% 5 - 2) * 1e-4; x = i, and x = 1e6 + i/8
//   with y in i/8: a nearly perfect fit far from zero, whose residual sum is
//   1e-11 of Y's spread (ssY - spXY^2 / ssX keeps five digits of it);
// - x <- c(5,5,5,1,2,3); y <- c(1,4,2,3,7,5): X takes one value for three
//   pairs before it varies; and the same moved by 1e6 and 1e9;
// - i <- 1:1e6; x <- 1e6 + (i %% 1000)/10; y <- 1e6 + 0.5*(i %% 1000)/10 +
//   ((i*37) %% 101 - 50)/1000: the largest sample, R squared .99999592.
TEST(Regression, ResidualSumAgreesWithR) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> xy;
    double deviance;
  };
  std::vector<Case> cases;
  Case nearlyPerfect{"nearly perfect", {}, 3.9398490529783012e-07};
  Case nearlyPerfectMoved{"nearly perfect, x moved", {}, 3.9398490529986326e-07};
  for (int i = 1; i <= 20; ++i) {
    const double e = ((i * 7) % 5 - 2) * 1e-4;
    nearlyPerfect.xy.push_back({i, 1e6 + 3.0 * i + e});
    nearlyPerfectMoved.xy.push_back({1e6 + i / 8.0, 1e6 + 3 * (i / 8.0) + e});
  }
  cases.push_back(nearlyPerfect);
  cases.push_back(nearlyPerfectMoved);
  cases.push_back({"x constant at first", {{5, 1}, {5, 4}, {5, 2}, {1, 3}, {2, 7}, {3, 5}}, 16.881720430107517});
  Case moved{"x constant at first, moved", {}, 16.881720430107517};
  for (auto [x, y] : cases.back().xy) moved.xy.push_back({1e6 + x, 1e9 + y});
  cases.push_back(moved);
  Case largest{"a million pairs", {}, 849.99834958059193};
  for (int i = 1; i <= 1000000; ++i)
    largest.xy.push_back({1e6 + (i % 1000) / 10.0,
                          1e6 + 0.5 * (i % 1000) / 10.0 + ((i * 37) % 101 - 50) / 1000.0});
  cases.push_back(largest);
  for (const Case& c : cases) {
    const core::ValueStore s = pairs(c.xy);
    const auto res = procedures::computeRegression(s, procedures::accumulateRegression(s), {2, 95});
    EXPECT_NEAR(res.ssResidual / c.deviance, 1, 1e-9) << c.name << ": " << res.ssResidual;
  }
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

// The printed analysis of variance and line, against R 4.2.2 on the same
// doubles moved back by 1e6 (an exact subtraction; lm on the unmoved data
// loses digits there: its residual sum of the three pairs is 1.4999999998):
// - the smallest sample with a residual, three pairs far from zero,
//   x = 1e6 + 1:3, y = 1e6 + c(1, 3, 2): deviance 1.5, regression SS .5,
//   F .3333, p .6667; b .5, SE .86603; a 500001, its SE
//   sqrt(1.5) * sqrt(1/3 + 1000002^2 / 2) = 866027.13584 (the width's rule
//   cuts it to 866027.135), the intervals a -/+ qt(.975, 1) * SE =
//   -10503917.0950 and 11503919.0950 (cut to 11503919.0), b's -10.5039 and
//   11.5039;
// - the largest, the million pairs of ResidualSumAgreesWithR: anova SS
//   208333107.70587 (cut to 208333107.705) and 849.99835, mean square
//   .00085000005, F 245097759475; a 500000.020755, SE 1.0100015, interval
//   499998.041186 to 500002.000324; b .49999998, SE 1.01e-6, interval
//   .49999800 to .50000196; r .99999796.
// A constant X or Y, far from zero or not, has no line at all.
TEST_F(RegressionReport, PrintedDigitsAgreeWithR) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> xy;
    std::vector<std::string> lines;
  };
  std::vector<std::pair<double, double>> largest;
  for (int i = 1; i <= 1000000; ++i)
    largest.push_back({1e6 + (i % 1000) / 10.0,
                       1e6 + 0.5 * (i % 1000) / 10.0 + ((i * 37) % 101 - 50) / 1000.0});
  const std::vector<Case> cases = {
      {"three pairs far from zero",
       {{1e6 + 1, 1e6 + 1}, {1e6 + 2, 1e6 + 3}, {1e6 + 3, 1e6 + 2}},
       {"       R =   .5000       R Square =   .2500       2-tailed sig. of R =   .6667",
        "       Regression         1         .5000         .5000        .3333  .6667",
        "       Residual           1        1.5000        1.5000",
        "  Regression equation   Y = 500001.0000 + (X * .5000)",
        "       Intercept 500001.0000 866027.135 -10503917.0950 To  11503919.0",
        "       Slope           .5000      .8660       -10.5039 To     11.5039"}},
      {"a million pairs far from zero",
       largest,
       {"       R =  1.0000       R Square =  1.0000       2-tailed sig. of R =   .0000",
        "       Regression         1 208333107.705 208333107.705 245097759475  .0000",
        "       Residual      999998      849.9983         .0009",
        "  Regression equation   Y = 500000.0208 + (X * .5000)",
        "       Intercept 500000.0208     1.0100    499998.0412 To  500002.000",
        "       Slope           .5000      .0000          .5000 To       .5000"}},
      {"X constant", {{1e6 + 4, 1}, {1e6 + 4, 2}, {1e6 + 4, 3}}, {"*** Unable to calculate this statistic ***"}},
      {"Y constant", {{1, 1e6 + 5}, {2, 1e6 + 5}, {3, 1e6 + 5}}, {"*** Unable to calculate this statistic ***"}},
  };
  for (const Case& c : cases) {
    const size_t before = fx.report().size();
    const std::string r = run(c.xy, false).substr(before);
    for (const std::string& line : c.lines)
      EXPECT_NE(r.find("\n" + line + "\r"), std::string::npos) << c.name << ": " << line << "\n" << r;
  }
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
