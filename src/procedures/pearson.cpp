/*
 * Swaps the x and y halves of a sum, feeds a store's pairs through addPair in store order, and
 * turns finished sums into r.
 */
#include "procedures/pearson.h"

#include <cmath>
#include <utility>

namespace procedures {

// count and spXY stay as they are, since one cross-product sum serves both orders of the pair.
PairSums mirrored(const PairSums& s) {
  PairSums m = s;
  std::swap(m.originX, m.originY);
  std::swap(m.meanX, m.meanY);
  std::swap(m.ssX, m.ssY);
  std::swap(m.xVaries, m.yVaries);
  return m;
}

PairSums pairSums(const core::ValueStore& store) {
  PairSums s;
  for (const core::ValueEntry& e : store.entries) addPair(s, e.first, e.second);
  return s;
}

double pearsonR(const PairSums& s) {
  // !(ss > 0) also turns away a NaN sum. A non-finite r, as when the product of two tiny positive
  // sums underflows to 0, is blank too.
  if (!s.xVaries || !s.yVaries || !(s.ssX > 0) || !(s.ssY > 0)) return core::blankValue;
  const double r = s.spXY / std::sqrt(s.ssX * s.ssY);
  return std::isfinite(r) ? r : core::blankValue;
}

}  // namespace procedures
