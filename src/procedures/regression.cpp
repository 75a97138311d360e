/*
 * Turns the sums gathered in one reading of a pair into the printed simple regression.
 * streamRegression hands back a batch callback, which fills a shared RegressionPass, and a
 * finisher, writeRegressionPair. The finisher fits the line, refuses a non-computable r, and
 * places scatter points in a second reading if asked. It then writes the scatter plot, the report
 * and the residual plot, in that order.
 */
#include "procedures/regression.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/analysis_checks.h"
#include "data/pair_relay.h"
#include "numeric/distributions.h"
#include "numeric/real48.h"
#include "procedures/scatter_plot.h"
#include "report/number_format.h"
#include "report/report_writer.h"
#include "report/text_ops.h"

namespace procedures {

namespace {

using numeric::roundReal48;
constexpr double blank = core::blankValue;

bool isBlank(double x) { return x == blank; }
// A blank operand makes the result blank, so a missing standard error or quantile blanks the
// interval ends built from it.
double plus(double a, double b) { return isBlank(a) || isBlank(b) ? blank : a + b; }
double times(double a, double b) { return isBlank(a) || isBlank(b) ? blank : a * b; }

std::string num(const core::ProgramState& st, double x, int w, int d) {
  return report::formatNumber(st, x, w, d);
}

// The residual plot, its lines computed as the pairs are read again.
void writeResidualPlot(core::ProgramState& st, const data::PairWalk& pairs,
                       const RegressionResults& res, int d) {
  report::writeReportLine(st, "");
  const double r = res.fit.r;
  // With |r| = 1 or no positive s there is no spread to scale residuals by, and residualStrip
  // divides by s. s stays blank when two pairs leave no residual degrees of freedom.
  if (std::fabs(r) == 1 || isBlank(res.s) || !(res.s > 0)) {
    report::writeReportLine(st, "*** Perfect correlation -- No residual ***");
    return;
  }
  // 67 is the width of a plot line: 6 + 3 × 12 + 4 + 21. The 21-character rule therefore sits over
  // the strip, its colons above the dots for -3, 0 and 3.
  const std::string rule = report::padLeft(":.........:.........:", 67);
  report::writeReportLine(
      st, "\r\n" + report::codedBlanks(20) + "Standardized residual plot\r\n\r\nCase #" +
              report::codedBlanks(3) + "Predicted" + report::codedBlanks(4) + "Obtained" +
              report::codedBlanks(4) + "Residual" + report::codedBlanks(3) + "-3.0" +
              report::codedBlanks(6) + "0.0" + report::codedBlanks(6) + "3.0");
  report::writeReportLine(st, rule);
  // Each line is computed as its pair is read again; nothing of the plot is stored.
  data::forEachPairOfWalk(pairs, [&](int32_t number, double x, double y) {
    const ResidualLine l = residualLine(res, number, x, y);
    report::writeReportLine(st, report::intToText(l.caseNumber, 6) + num(st, l.predicted, 12, d) +
                                    num(st, l.obtained, 12, d) + num(st, l.residual, 12, d) +
                                    report::codedBlanks(4) + l.strip);
  });
  if (st.abortFlag) {  // Escape while the cases were read again: the plot stops here, and says so
    data::writeAbortReason(st);
    return;
  }
  report::writeReportLine(st, rule);
  report::writeReportLine(
      st, "Case #   Predicted    Obtained    Residual   -3.0      0.0      3.0");
}

void writeRegression(core::ProgramState& st, const RegressionResults& res, int d,
                     const std::string& xName, const std::string& yName, int tails, int level) {
  const double r = res.fit.r;
  report::writeReportLine(st, "\r\n\r\n" + report::codedBlanks(7) + "R = " + num(st, r, 6, 4) +
                                  report::codedBlanks(7) +
                                  "R Square = " + num(st, res.rSquare, 6, 4) +
                                  report::codedBlanks(7) + report::intToText(tails, 1) +
                                  "-tailed sig. of R = " + num(st, res.significanceR, 6, 4));
  report::writeReportLine(st, "\r\n  Analysis of Variance");
  report::writeReportLine(st, report::codedBlanks(34) + "Sum of" + report::codedBlanks(9) + "Mean" +
                                  report::codedBlanks(12) + "F" + report::codedBlanks(6) + "F");
  report::writeReportLine(st, report::codedBlanks(7) + "Source" + report::codedBlanks(11) + "D.F." +
                                  report::codedBlanks(5) + "Squares" + report::codedBlanks(7) +
                                  "Squares" + report::codedBlanks(9) + "Ratio  Prob.\r\n");
  // With one degree of freedom the regression mean square equals its sum of squares, so the one
  // value fills both columns.
  report::writeReportLine(st, report::codedBlanks(7) + "Regression" + report::codedBlanks(9) + "1" +
                                  num(st, res.ssRegression, 14, d) +
                                  num(st, res.ssRegression, 14, d) + num(st, res.f, 13, 4) +
                                  num(st, res.probabilityF, 7, 4));
  report::writeReportLine(
      st, report::codedBlanks(7) + "Residual" + report::intToText(res.residualDf, 12) +
              num(st, res.ssResidual, 14, d) + num(st, res.meanSquareResidual, 14, d));
  const RegressionFit& fit = res.fit;
  // trimBlanks strips the fixed-width padding so the coefficients read inline in the equation.
  report::writeReportLine(st, "\r\n  Regression equation   " + yName + " = " +
                                  report::trimBlanks(num(st, fit.intercept, 12, d)) + " + (" +
                                  xName + " * " + report::trimBlanks(num(st, fit.slope, 12, d)) +
                                  ")\r\n");
  report::writeReportLine(st, report::codedBlanks(7) + "Value" + report::codedBlanks(12) + "B" +
                                  report::codedBlanks(9) + "SE B" + report::intToText(level, 10) +
                                  "% confidence interval\r\n");
  // B ends in the same column on both rows: 7 + 9 letters + 12 for the intercept, 7 + 5 + 16 for
  // the slope, 28 either way.
  report::writeReportLine(st, report::codedBlanks(7) + "Intercept" + num(st, fit.intercept, 12, d) +
                                  num(st, res.seIntercept, 11, d) +
                                  num(st, res.interceptLow, 15, d) + " To " +
                                  num(st, res.interceptHigh, 11, d));
  report::writeReportLine(st, report::codedBlanks(7) + "Slope" + num(st, fit.slope, 16, d) +
                                  num(st, res.seSlope, 11, d) + num(st, res.slopeLow, 15, d) +
                                  " To " + num(st, res.slopeHigh, 11, d));
}

}  // namespace

std::string residualStrip(double residual, double s) {
  // The dots at places 0, 10 and 20 stand for -3, 0 and 3 standard units.
  std::string strip = ".         .         .";
  // Ten places to three standard units, so the end dots labelled -3.0 and 3.0
  // are where those residuals go. Halves away from zero, unlike the other
  // roundings of the report.
  const double place = std::round(10 * residual / s / 3);
  // For example, residual 1.5 with s = 1 gives place 5 and a star at index 15. A residual of 3.2 s
  // rounds to 11 and leaves no star. A NaN place fails both tests.
  if (place >= -10 && place <= 10) strip[size_t(10 + place)] = '*';
  return strip;
}

RegressionResults computeRegression(const RegressionFit& fit, int32_t n, double ssResidual,
                                    const RegressionOptions& options) {
  RegressionResults res;
  res.fit = fit;
  res.n = n;
  res.residualDf = n - 2;
  res.rSquare = fit.r * fit.r;
  const double b = fit.slope, a = fit.intercept;
  // The regression sum as b * b * ssX rather than a difference of two sums.
  res.ssResidual = ssResidual;
  // Since b = spXY / ssX this equals spXY² / ssX, and it is never negative.
  res.ssRegression = b * b * fit.ssX;
  const double oneTailed = numeric::correlationProbabilityOfPairs(fit.r, res.n);
  res.significanceR = times(oneTailed, options.tails);
  // F with 1 and N - 2 degrees of freedom is the square of r's t, so its upper tail is the
  // two-tailed probability of r.
  res.probabilityF = times(oneTailed, 2);
  const int32_t df = res.residualDf;
  if (df < 1) return res;  // two pairs: nothing is left to estimate the spread
  res.meanSquareResidual = ssResidual / df;
  // A perfect fit has a zero mean square, which leaves F blank instead of dividing by zero.
  if (res.meanSquareResidual > 0) res.f = res.ssRegression / res.meanSquareResidual;
  res.s = std::sqrt(res.meanSquareResidual);
  // When r is not blank, pearsonR has already required ssX > 0.
  res.seSlope = res.s / std::sqrt(fit.ssX);
  res.seIntercept = res.s * std::sqrt(1.0 / res.n + fit.meanX * fit.meanX / fit.ssX);
  // The residual degrees of freedom of the fit, N - 2.
  res.t = numeric::tQuantile(1 - (1 - options.confidenceLevel / 100.0) / 2, df);
  // Each margin is t times a standard error. A level of 95 asks for the 0.975 quantile, 2.5
  // percent in each tail. A perfect fit has s = 0, so both intervals shrink to the coefficients.
  const double margin = times(res.t, res.seIntercept), slopeMargin = times(res.t, res.seSlope);
  res.interceptLow = plus(a, times(-1, margin));
  res.interceptHigh = plus(a, margin);
  res.slopeLow = plus(b, times(-1, slopeMargin));
  res.slopeHigh = plus(b, slopeMargin);
  return res;
}

RegressionResults computeRegression(const core::ValueStore& store, const RegressionFit& fit,
                                    const RegressionOptions& options) {
  // Reads the store's entries again through addLinePair for the residual sum.
  return computeRegression(fit, store.pairCount(), lineSumsOf(store).ssResidual, options);
}

ResidualLine residualLine(const RegressionResults& res, int32_t caseNumber, double x, double y) {
  ResidualLine l;
  l.caseNumber = caseNumber;
  l.predicted = res.fit.slope * x + res.fit.intercept;
  l.obtained = y;
  l.residual = y - l.predicted;
  l.strip = residualStrip(l.residual, res.s);
  return l;
}

namespace {

// What the reading of the pairs gathers.
struct RegressionPass {
  LineSums sums;
  // Grown pair by pair in the first reading, so the plot's range is fixed before its points are
  // placed.
  ScatterRange range;
};

void writeRegressionPair(core::ProgramState& st, const RegressionPass& pass,
                         const data::PairTally& tally, const data::PairWalk& pairs) {
  const auto& d = st.data;
  const RegressionFit fit = finishRegression(pass.sums.pairs);
  // A constant variable ends the pair here, before any plot or report line.
  if (!data::checkComputable(st, fit.r)) return;
  const auto& o = st.options;
  RegressionOptions opt;
  opt.tails = o.regrTwoTailed ? 2 : 1;
  opt.confidenceLevel = o.regrConfidenceLevel;
  // The plot's points are placed in a second reading, once its range is known;
  // on a second thread while the cases are read again, for large data.
  std::unique_ptr<ScatterWork> plot;
  if (o.regrPlotXY) {
    plot = std::make_unique<ScatterWork>(startScatterPlot(pass.range));
    data::walkBeside(st, pairs, [&](std::span<const data::PairValue> batch) {
      for (const data::PairValue& p : batch) addScatterPoint(*plot, p.x, p.y);
    });
    // If the check fails after the second reading, this pair gets no report.
    if (!data::checkPair(st, st.run.pairX, st.run.pairY)) return;
  }
  // The residual sum gathered in the first reading is used here, so no reading of the pairs is
  // needed for it.
  const RegressionResults res = computeRegression(fit, tally.pairs, pass.sums.ssResidual, opt);

  const std::string& xName = d.dict.variables[size_t(d.xList.vars[size_t(st.run.pairX)])].name;
  const std::string& yName = d.dict.variables[size_t(d.yList.vars[size_t(st.run.pairY)])].name;
  if (plot) writeScatterPlot(st, finishScatterPlot(*plot, fit.slope, fit.intercept), xName, yName);
  // Y's print decimals, at least 4: 2 gives 4, 6 gives 6.
  const int decimals = std::max<int>(tally.printDecimalsY, 4);
  writeRegression(st, res, decimals, xName, yName, opt.tails, opt.confidenceLevel);
  if (o.regrPlotResiduals) writeResidualPlot(st, pairs, res, decimals);
}

}  // namespace

data::PairAccumulation streamRegression(core::ProgramState&) {
  // Shared by both callbacks: the first fills it batch by batch, and the second reads it when the
  // pair's reading ends.
  auto pass = std::make_shared<RegressionPass>();
  return {[pass](std::span<const data::PairValue> pairs) {
            data::addBatch(*pass, pairs, [](RegressionPass& p, double x, double y) {
              addLinePair(p.sums, x, y);
              widenScatterRange(p.range, x, y);
            });
          },
          [pass](core::ProgramState& st, const data::PairTally& tally, const data::PairWalk& pairs) {
            writeRegressionPair(st, *pass, tally, pairs);
          }};
}

}  // namespace procedures
