// Pearson's r of pairs of values: the sums it needs, kept about the first pair
// by the updating (provisional means) formulas, and r from them.
#pragma once
#include <cstdint>

#include "core/program_state.h"

namespace procedures {

// Sums of a pair of variables over the pairs added so far. The means are of
// the deviations from the first pair (origin), so that data far from zero keep
// their spread.
struct PairSums {
  int32_t count = 0;
  double originX = 0, originY = 0;
  double meanX = 0, meanY = 0;        // of the deviations from the origin
  double ssX = 0, ssY = 0, spXY = 0;  // squared and cross-products of deviations from the means
  bool xVaries = false, yVaries = false;  // a value other than the first was met
};

// Adds one pair; inline, as the correlation matrix calls it for every cell of every case.
inline void addPair(PairSums& s, double x, double y) {
  if (s.count == 0) {
    s.originX = x;
    s.originY = y;
  }
  s.xVaries = s.xVaries || x != s.originX;
  s.yVaries = s.yVaries || y != s.originY;
  x -= s.originX;
  y -= s.originY;
  const double n = s.count + 1;
  const double dx = x - s.meanX, dy = y - s.meanY;
  s.meanX += dx / n;
  s.meanY += dy / n;
  s.ssX += dx * (x - s.meanX);
  s.ssY += dy * (y - s.meanY);
  s.spXY += dx * (y - s.meanY);
  ++s.count;
}

// The sums of the pairs (y, x) from those of (x, y). The cross-products were
// added the other way round, so they may differ from a count of (y, x) in the
// last bit.
PairSums mirrored(const PairSums& s);

// The sums of every pair of the store, in store order.
PairSums pairSums(const core::ValueStore& store);

// r = spXY / sqrt(ssX * ssY); blankValue when a variable is constant (judged by
// its values, whatever rounding left in its sums) or r is not finite.
double pearsonR(const PairSums& s);

}  // namespace procedures
