#include "procedures/regression_sums.h"

#include <cmath>

#include "numeric/real48.h"

namespace procedures {

RegressionSums accumulateRegression(const core::ValueStore& store) {
  auto r48 = numeric::roundReal48;
  RegressionSums s;
  double k = 0;
  for (const core::ValueEntry& e : store.entries) {
    k += 1;
    const double dx = r48(e.first - s.meanX), dy = r48(e.second - s.meanY);
    s.meanX = r48(((k - 1) * s.meanX + e.first) / k);
    s.meanY = r48(((k - 1) * s.meanY + e.second) / k);
    s.ssX = r48(s.ssX + dx * ((k - 1) * dx) / k);
    s.ssY = r48(s.ssY + dy * ((k - 1) * dy) / k);
    s.spXY = r48(s.spXY + dx * ((k - 1) * dy) / k);
  }
  if (s.ssX * s.ssY > 0) {
    s.slope = s.spXY / s.ssX;
    s.intercept = s.meanY - s.slope * s.meanX;
    s.r = r48(s.spXY / std::sqrt(s.ssX * s.ssY));
  }
  return s;
}

}  // namespace procedures
