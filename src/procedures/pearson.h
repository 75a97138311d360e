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

// The updating formulas, shared by every sum of pairs so that each gets the
// same bits for the same pairs. D is a double or a pack of doubles (vector
// extension): a packed operation rounds each lane as the double one would.

// A variable's n-th value x (less the origin) moves its mean; its deviations
// from the mean before and after the move.
template <class D>
struct Deviations {
  D before, after;
};
template <class D>
inline Deviations<D> moveMean(D x, D n, D& mean) {
  const D before = x - mean;
  mean += before / n;
  return {before, x - mean};
}

// The n-th pair (x, y), less the origin, into the means and sums.
template <class D>
inline void addDeviations(D x, D y, D n, D& meanX, D& meanY, D& ssX, D& ssY, D& spXY) {
  const Deviations<D> dx = moveMean(x, n, meanX), dy = moveMean(y, n, meanY);
  ssX += dx.before * dx.after;
  ssY += dy.before * dy.after;
  spXY += dx.before * dy.after;
}

// Adds one pair.
inline void addPair(PairSums& s, double x, double y) {
  if (s.count == 0) {
    s.originX = x;
    s.originY = y;
  }
  s.xVaries = s.xVaries || x != s.originX;
  s.yVaries = s.yVaries || y != s.originY;
  const double n = s.count + 1;
  addDeviations(x - s.originX, y - s.originY, n, s.meanX, s.meanY, s.ssX, s.ssY, s.spXY);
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
