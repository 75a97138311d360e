// The least-squares sums of (x, y) pairs, by the updating algorithm in double
// precision; shared by the procedures that need the correlation or the line
// of X and Y.
#pragma once
#include "core/program_state.h"
#include "procedures/pearson.h"

namespace procedures {

struct RegressionSums {
  double meanX = 0, meanY = 0, ssX = 0, ssY = 0, spXY = 0;
  double slope = 0, intercept = 0;  // b and a; left 0 when r is blankValue
  // blankValue when X or Y takes one value only (6-byte otherwise).
  double r = core::blankValue;
};

// The sums while pairs are added are Pearson's (PairSums, addPair).
// The means, the line and r of the pairs added.
RegressionSums finishRegression(const PairSums& a);

// Pearson's sums and, beside them, the residual sum of squares about the
// least-squares line of the pairs added so far.
struct LineSums {
  PairSums pairs;
  double ssResidual = 0;
};

// Adds a pair. Its error against the line of the pairs before it, e, adds
// e^2 * w * ssX / (ssX + w * dx^2), w = (n - 1) / n, dx its x's deviation from
// the mean before it: the residual sum of the line of all n pairs, each term
// at least 0. Summed so, it loses no digits where the residuals are small
// beside Y's spread, as ssY - spXY^2 / ssX would, and needs no second reading
// of the pairs. While X has taken one value the sum is ssY.
inline void addLinePair(LineSums& s, double x, double y) {
  const PairSums& a = s.pairs;
  if (a.count > 0) {
    const double dx = (x - a.originX) - a.meanX, dy = (y - a.originY) - a.meanY;
    const double w = double(a.count) / double(a.count + 1);
    if (a.ssX > 0) {
      const double e = dy - a.spXY / a.ssX * dx;
      s.ssResidual += w * e * e * (a.ssX / (a.ssX + w * dx * dx));
    } else if (dx == 0) {
      s.ssResidual += w * dy * dy;
    }
  }
  addPair(s.pairs, x, y);
}

// The sums of every pair of the store, in store order.
LineSums lineSumsOf(const core::ValueStore& store);

// The sums of every pair of the store in store order, the line and r.
RegressionSums accumulateRegression(const core::ValueStore& store);

}  // namespace procedures
