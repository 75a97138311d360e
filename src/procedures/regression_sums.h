// The least-squares sums of (x, y) pairs, by the updating algorithm in double
// precision; shared by the procedures that need the correlation or the line
// of X and Y.
#pragma once
#include "core/program_state.h"

namespace procedures {

struct RegressionSums {
  double meanX = 0, meanY = 0, ssX = 0, ssY = 0, spXY = 0;
  double slope = 0, intercept = 0;  // b and a; left 0 when r is blankValue
  // blankValue when X or Y takes one value only (6-byte otherwise).
  double r = core::blankValue;
};

// The sums while pairs are added: deviations from the first pair, so that
// data far from zero keep their spread.
struct RegressionAccumulator {
  double count = 0;
  double originX = 0, originY = 0;
  double meanX = 0, meanY = 0;  // of the deviations from the origins
  double ssX = 0, ssY = 0, spXY = 0;
  bool xVaries = false, yVaries = false;
};

inline void addRegressionPair(RegressionAccumulator& a, double x, double y) {
  if (a.count == 0) {
    a.originX = x;
    a.originY = y;
  }
  a.count += 1;
  a.xVaries = a.xVaries || x != a.originX;
  a.yVaries = a.yVaries || y != a.originY;
  const double u = x - a.originX, v = y - a.originY;
  const double du = u - a.meanX, dv = v - a.meanY;
  a.meanX += du / a.count;
  a.meanY += dv / a.count;
  a.ssX += du * (u - a.meanX);
  a.ssY += dv * (v - a.meanY);
  a.spXY += du * (v - a.meanY);
}

// The means, the line and r of the pairs added.
RegressionSums finishRegression(const RegressionAccumulator& a);

// The sums of every pair of the store in store order, the line and r.
RegressionSums accumulateRegression(const core::ValueStore& store);

}  // namespace procedures
