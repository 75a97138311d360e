#include "procedures/regression_sums.h"

#include <cmath>

#include "numeric/real48.h"

namespace procedures {

RegressionSums accumulateRegression(const core::ValueStore& store) {
  RegressionSums s;
  if (store.entries.empty()) return s;
  // The updating algorithm over deviations from the first pair, so that data far
  // from zero keep their spread; the means are added back at the end.
  const double originX = store.entries.front().first, originY = store.entries.front().second;
  double meanX = 0, meanY = 0, k = 0;
  bool xVaries = false, yVaries = false;
  for (const core::ValueEntry& e : store.entries) {
    k += 1;
    const double x = e.first - originX, y = e.second - originY;
    xVaries = xVaries || e.first != originX;
    yVaries = yVaries || e.second != originY;
    const double dx = x - meanX, dy = y - meanY;
    meanX += dx / k;
    meanY += dy / k;
    s.ssX += dx * (x - meanX);
    s.ssY += dy * (y - meanY);
    s.spXY += dx * (y - meanY);
  }
  s.meanX = originX + meanX;
  s.meanY = originY + meanY;
  if (xVaries && yVaries && s.ssX > 0 && s.ssY > 0) {
    s.slope = s.spXY / s.ssX;
    // Through the centred means: the origins' part cancels no digits of the line.
    s.intercept = originY + (meanY - s.slope * meanX) - s.slope * originX;
    s.r = numeric::roundReal48(s.spXY / std::sqrt(s.ssX * s.ssY));
  }
  return s;
}

}  // namespace procedures
