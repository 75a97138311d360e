// Simple regression of Y on X over the pairs of the value store: the least-
// squares line, its analysis of variance, the standard errors and confidence
// intervals of intercept and slope, and the plots.
#pragma once
#include <cstdint>
#include <string>

#include "core/program_state.h"
#include "data/pair_stream.h"
#include "procedures/regression_sums.h"

namespace procedures {

// The line and r come from the sums the correlation procedures share.
using RegressionFit = RegressionSums;

struct RegressionOptions {
  int tails = 2;             // of the significance of R on the first line
  int confidenceLevel = 95;  // percent
};

// Everything the report prints. Values that need residual degrees of freedom
// (two pairs leave none) or a residual spread (a perfect fit has none) are
// blankValue.
struct RegressionResults {
  RegressionFit fit;
  int32_t n = 0;
  int32_t residualDf = 0;  // N - 2
  double rSquare = core::blankValue;
  double significanceR = core::blankValue;  // tails x one-tailed probability of r
  double ssRegression = 0, ssResidual = 0;
  double meanSquareResidual = core::blankValue;
  double f = core::blankValue, probabilityF = core::blankValue;
  double s = core::blankValue;  // standard error of the estimate
  double seIntercept = core::blankValue, seSlope = core::blankValue;
  double t = core::blankValue;  // quantile of the intervals, N - 2 degrees of freedom
  double interceptLow = core::blankValue, interceptHigh = core::blankValue;
  double slopeLow = core::blankValue, slopeHigh = core::blankValue;
};

// The results for a fit whose r is not blankValue, of n pairs whose squared
// residuals about the line sum to ssResidual (LineSums).
RegressionResults computeRegression(const RegressionFit& fit, int32_t n, double ssResidual,
                                    const RegressionOptions& options);
// The same of the store's pairs.
RegressionResults computeRegression(const core::ValueStore& store, const RegressionFit& fit,
                                    const RegressionOptions& options);

// One line of the residual plot.
struct ResidualLine {
  int32_t caseNumber = 0;
  double predicted = 0, obtained = 0, residual = 0;
  std::string strip;  // residualStrip
};

ResidualLine residualLine(const RegressionResults& res, int32_t caseNumber, double x, double y);

// The 21-place strip of the residual plot, dots under -3, 0 and 3 standard
// units, with "*" at the residual's place (0.3 units each) when it lies on
// the strip.
std::string residualStrip(double residual, double s);

// Command 404, one pair: the sums while the pair is read; the report, the
// scatter plot first and the residual plot last as the options ask (each
// reading the pairs again); a constant variable is refused before any of it.
data::PairAccumulation streamRegression(core::ProgramState& st);

}  // namespace procedures
