// The least-squares sums of the (x, y) pairs of a value store, by the updating
// algorithm in double precision; shared by the procedures that need the
// correlation or the line of X and Y.
#pragma once
#include "core/program_state.h"

namespace procedures {

struct RegressionSums {
  double meanX = 0, meanY = 0, ssX = 0, ssY = 0, spXY = 0;
  double slope = 0, intercept = 0;  // b and a; left 0 when r is blankValue
  // blankValue when X or Y takes one value only (6-byte otherwise).
  double r = core::blankValue;
};

// The sums of every pair of the store in store order, the line and r.
RegressionSums accumulateRegression(const core::ValueStore& store);

}  // namespace procedures
