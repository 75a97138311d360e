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

// The sums of every pair of the store in store order, the line and r.
RegressionSums accumulateRegression(const core::ValueStore& store);

}  // namespace procedures
