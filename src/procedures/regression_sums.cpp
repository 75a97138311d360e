/*
 * Turns Pearson's running sums into means, the least-squares line and r. The store helpers feed
 * every entry in store order through addLinePair or addPair, so the sums take a single pass.
 */
#include "procedures/regression_sums.h"

#include "numeric/real48.h"

namespace procedures {

RegressionSums finishRegression(const PairSums& a) {
  RegressionSums s;
  // With no pairs, the sums stay 0 and r stays blank.
  if (a.count == 0) return s;
  s.ssX = a.ssX;
  s.ssY = a.ssY;
  s.spXY = a.spXY;
  s.meanX = a.originX + a.meanX;
  s.meanY = a.originY + a.meanY;
  const double r = pearsonR(a);
  // A blank r, from a constant variable, leaves slope and intercept at 0. Otherwise ssX > 0, as
  // pearsonR required.
  if (r != core::blankValue) {
    s.slope = s.spXY / s.ssX;
    // Through the centred means: the origins' part cancels no digits of the line.
    s.intercept = a.originY + (a.meanY - s.slope * a.meanX) - s.slope * a.originX;
    // Only r is rounded to six bytes; the slope and intercept come from the full double sums.
    s.r = numeric::roundReal48(r);
  }
  return s;
}

LineSums lineSumsOf(const core::ValueStore& store) {
  LineSums s;
  for (const core::ValueEntry& e : store.entries) addLinePair(s, e.first, e.second);
  return s;
}

RegressionSums accumulateRegression(const core::ValueStore& store) {
  PairSums a;
  for (const core::ValueEntry& e : store.entries) addPair(a, e.first, e.second);
  return finishRegression(a);
}

}  // namespace procedures
