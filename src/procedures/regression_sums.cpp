#include "procedures/regression_sums.h"

#include <cmath>

#include "numeric/real48.h"

namespace procedures {

RegressionSums finishRegression(const RegressionAccumulator& a) {
  RegressionSums s;
  if (a.count == 0) return s;
  s.ssX = a.ssX;
  s.ssY = a.ssY;
  s.spXY = a.spXY;
  s.meanX = a.originX + a.meanX;
  s.meanY = a.originY + a.meanY;
  if (a.xVaries && a.yVaries && s.ssX > 0 && s.ssY > 0) {
    s.slope = s.spXY / s.ssX;
    // Through the centred means: the origins' part cancels no digits of the line.
    s.intercept = a.originY + (a.meanY - s.slope * a.meanX) - s.slope * a.originX;
    s.r = numeric::roundReal48(s.spXY / std::sqrt(s.ssX * s.ssY));
  }
  return s;
}

RegressionSums accumulateRegression(const core::ValueStore& store) {
  RegressionAccumulator a;
  for (const core::ValueEntry& e : store.entries) addRegressionPair(a, e.first, e.second);
  return finishRegression(a);
}

}  // namespace procedures
