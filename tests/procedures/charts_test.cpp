// Scales of the character charts and the histogram's intervals, counts and lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/analysis_fixture.h"
#include "../support/value_stores.h"
#include "procedures/chart_scale.h"
#include "procedures/histogram.h"
#include "procedures/scatter_plot.h"

namespace {

using procedures::HistogramSettings;

using testing_support::storeOf;

TEST(ChartUnit, LargestCountGivesTicksRaisedToTensAboveEight) {
  struct Case { int64_t largest; int32_t unit; };
  // 40 -> 8 stays; 41 -> 9 is raised to 10; 51 -> 11 to 20; 100 -> 20 stays.
  for (const Case& c : std::vector<Case>{{0, 1}, {1, 1}, {5, 1}, {6, 2}, {7, 2}, {40, 8},
                                         {41, 10}, {46, 10}, {50, 10}, {51, 20}, {100, 20},
                                         {101, 30}})
    EXPECT_EQ(procedures::chartUnit(c.largest), c.unit) << "largest " << c.largest;
}

TEST(NiceWidth, ChoosesStartAndWidthFromTheRange) {
  struct Case { double lo, hi; int k; double start, width; };
  for (const Case& c : std::vector<Case>{
           {1.3, 8.7, 10, 0.8, 0.8},    // the 0.5 candidates need fewer than 10 intervals
           {-3.7, 12, 4, -5, 5},        // one width below Trunc(lo / w) * w because lo < 0
           // hi on the end of interval k takes no 10 or 1: the width grows past it
           // by repeated addition (hand-checked, step by step in doubles)
           {0, 100, 10, 0, 10.2},
           {1, 10, 9, 0, 1.2}}) {
    double start = core::systemMissing;
    const double w = procedures::chooseNiceWidth(c.lo, c.hi, c.k, start);
    EXPECT_NEAR(w, c.width, 1e-12) << c.lo << ".." << c.hi;
    EXPECT_NEAR(start, c.start, 1e-12) << c.lo << ".." << c.hi;
  }
}

TEST(NiceWidth, GivenStartAboveTheDataFallsBackAtOnce) {
  double start = 100;
  EXPECT_DOUBLE_EQ(procedures::chooseNiceWidth(1, 10, 10, start), 1.0);  // (10 - 1) / 9
  EXPECT_EQ(start, 100);
}

TEST(Histogram, IntervalsChosenOrGiven) {
  struct Case { std::vector<double> values; int k; double minimum, increment; double wantMin, wantInc; std::vector<int32_t> counts; };
  const double none = core::systemMissing;
  for (const Case& c : std::vector<Case>{
           {{1.3, 8.7, 5.0}, 10, none, none, 0.8, 0.8, {1, 0, 0, 0, 0, 1, 0, 0, 0, 1}},
           {{5, 5, 5}, 4, none, none, 5, 1, {3, 0, 0, 0}},
           {{5, 5}, 4, 2, none, 5, 1, {2, 0, 0, 0}},  // equal values override a given minimum
           {{-3.7, 12, 0}, 4, none, none, -5, 5, {1, 1, 0, 1}},
           {{-2.5, 3}, 4, none, 2, -4, 2, {1, 0, 0, 1}},
           // below the minimum, even by less than one width, and from the end
           // of the last interval on is not drawn
           {{-0.5, -1.5, 0, 3.9, 4, 7}, 4, 0, 1, 0, 1, {1, 0, 0, 1}},
           {{4, 4, 5, 6.9, 7}, 3, 5, 2, 5, 2, {2, 1, 0}}}) {
    HistogramSettings s;
    s.intervals = c.k;
    s.minimum = c.minimum;
    s.increment = c.increment;
    const auto chart = procedures::computeHistogram(s, storeOf(c.values), 80);
    EXPECT_NEAR(chart.minimum, c.wantMin, 1e-12);
    EXPECT_NEAR(chart.increment, c.wantInc, 1e-12);
    EXPECT_EQ(chart.counts, c.counts) << "first value " << c.values[0];
  }
}

TEST(Histogram, VerticalIntervalsAreCutToTheReportWidth) {
  struct Case { int k, width; int want; bool adjusted; };
  for (const Case& c : std::vector<Case>{{70, 80, 68, true}, {68, 80, 68, false}, {69, 80, 68, true},
                                         {100, 255, 100, false}}) {
    HistogramSettings s;
    s.vertical = true;
    s.intervals = c.k;
    const auto chart = procedures::computeHistogram(s, storeOf({1, 2, 3}), c.width);
    EXPECT_EQ(chart.intervals, c.want) << c.k;
    EXPECT_EQ(chart.adjusted, c.adjusted) << c.k;
  }
  HistogramSettings h;  // a horizontal chart keeps its intervals
  h.intervals = 100;
  EXPECT_EQ(procedures::computeHistogram(h, storeOf({1, 2}), 60).intervals, 100);
}

TEST(Histogram, ExpectedCountsOfTheNormalCurve) {
  // n * (Phi(b) - Phi(a)) for mean 0, sd 1, n 100 (R: 100 * diff(pnorm(c(a, b)))).
  struct Case { double a, b, want; };
  for (const Case& c : std::vector<Case>{{-1, 0, 34.13447}, {0, 1, 34.13447}, {-1, 1, 68.26895},
                                         {1, 2, 13.59051}, {-3, -2, 2.140023}})
    EXPECT_NEAR(procedures::expectedCount(c.a, c.b, 0, 1, 100), c.want, 2e-5) << c.a;
}

std::vector<std::string> reportLines(testing_support::AnalysisFixture& fx) {
  std::vector<std::string> lines;
  const std::string r = fx.report();
  size_t from = 0;
  for (size_t at; (at = r.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(r.substr(from, at - from));
  return lines;
}

// The base line of a vertical chart: the zero mark only where 0 lies in the
// range, one column per interval above 30 intervals and two up to 30.
TEST(Histogram, VerticalBaseLineWidthAndZeroMark) {
  struct Case { int k; double minimum, increment; size_t zeroAt; };  // npos: no mark
  const size_t none = std::string::npos;
  for (const Case& c : std::vector<Case>{{4, -2, 1, 10 + 1 + 2 * 2}, {4, 1, 1, none},
                                         {4, 0, 1, 11}, {31, -5, 1, 10 + 1 + 5},
                                         {30, -5, 1, 10 + 1 + 10}, {4, -5, 1, none}}) {
    testing_support::AnalysisFixture fx({"A"});
    fx.st->options.outputWidth = 80;
    HistogramSettings s;
    s.vertical = true;
    s.intervals = c.k;
    s.minimum = c.minimum;
    s.increment = c.increment;
    procedures::writeHistogram(*fx.st, procedures::computeHistogram(s, storeOf({1, 2, 2}), 80));
    const auto lines = reportLines(fx);
    ASSERT_GE(lines.size(), 2u);
    const std::string& base = lines[lines.size() - 2];
    const int w = c.k > 30 ? 1 : 2;
    EXPECT_EQ(base.size(), size_t(10 + 1 + w * c.k)) << c.k;
    EXPECT_EQ(base.find('o'), c.zeroAt) << c.k << " from " << c.minimum << "\n" << base;
  }
}

// Each horizontal line shows its interval's midpoint, minimum + (i - 1/2)
// increment by hand, with the places it needs: half an interval can add one
// place to the bounds (0..9 by 1 gives .5, width 5 from -5 gives -2.5) or
// drop one (bounds .5, 1.5 give 1, 2). A count stands beside its own midpoint.
TEST(Histogram, MidpointsWithTheDecimalsTheyNeed) {
  struct Case { std::vector<double> values; int k; double minimum, increment; std::vector<std::string> lines; };
  const double none = core::systemMissing;
  for (const Case& c : std::vector<Case>{
           {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9}, 10, none, none,
            {"        1         .5", "        1        1.5", "        2        9.5"}},
           {{-3.7, 12, 0}, 4, none, none,
            {"        1       -2.5", "        1        2.5", "        0        7.5", "        1       12.5"}},
           {{0.6, 1.4, 1.6}, 2, 0.5, 1, {"        2          1", "        1          2"}},
           {{0.1, 0.2}, 2, 0, 0.125, {"        1      .0625", "        1      .1875"}}}) {
    testing_support::AnalysisFixture fx({"A"});
    HistogramSettings s;
    s.intervals = c.k;
    s.minimum = c.minimum;
    s.increment = c.increment;
    procedures::writeHistogram(*fx.st, procedures::computeHistogram(s, storeOf(c.values), 80));
    const std::string report = fx.report();
    for (const std::string& want : c.lines)
      EXPECT_NE(report.find("\r\n" + want + " "), std::string::npos)
          << "'" << want << "' from " << c.values[0] << "\n" << report;
  }
}

TEST(Histogram, VerticalChartSaysHowManyIntervalsItKept) {
  for (int k : {68, 69}) {
    testing_support::AnalysisFixture fx({"A"});
    HistogramSettings s;
    s.vertical = true;
    s.intervals = k;
    procedures::writeHistogram(*fx.st, procedures::computeHistogram(s, storeOf({1, 2, 3}), 80));
    const std::string r = fx.report();
    EXPECT_EQ(r.find("\r\n*** To many intervals (Adjusted to 68) ***\r\n") == 0, k > 68) << r;
    EXPECT_EQ(reportLines(fx).back().size(), 16u + 68 - 2) << k;  // the scale spans 68 columns
  }
}

TEST(ScatterPlot, ConstantVariableIsDrawnWithoutDividingByZero) {
  core::ValueStore s;
  for (double y : {1.0, 2.0, 3.0}) s.entries.push_back({4.0, y});
  const auto plot = procedures::computeScatterPlot(s, 0, 2);
  EXPECT_EQ(plot.xWidth, 1);
  EXPECT_GT(plot.yWidth, 0);
  for (const std::string& row : plot.frame) EXPECT_EQ(row.size(), 63u);
}

TEST(ScatterPlot, PerfectLineShowsDigitsWithTheLineBetweenThem) {
  core::ValueStore s;
  for (int i = 0; i <= 60; i += 10) s.entries.push_back({double(i), double(i) / 3});
  s.entries.push_back({30, 10});  // a second case on one cell
  const auto plot = procedures::computeScatterPlot(s, 1.0 / 3, 0);
  EXPECT_EQ(plot.x0, 0);
  EXPECT_NEAR(plot.xWidth, 1, 1e-12);
  EXPECT_EQ(plot.frame[21][1], '1');   // (0, 0): bottom row, first column
  EXPECT_EQ(plot.frame[11][31], '2');  // (30, 10) twice, half way up
  EXPECT_EQ(plot.frame[1][61], '1');   // (60, 20): top row, last column
  EXPECT_EQ(plot.frame[21][2], char(0xF9));  // the line goes on beside the digit
}

}  // namespace
