#include "numeric/repeated_sum.h"

#include <cmath>

namespace numeric {

namespace {

// Additions left one at a time before a binade's edge, for the rounding of the
// count of additions that stay inside it.
constexpr long double edgeMargin = 2;

// Units in the last place of a binade.
constexpr double unitsInBinade = 0x1p53;

}  // namespace

double addRepeatedly(double s, double t, double count) {
  // Adding a zero changes at most the sign of a zero sum, and only the first
  // time (a constant column's deviations, a million of them).
  if (t == 0) return count >= 1 ? s + t : s;
  while (count >= 1) {
    const double as = std::fabs(s), at = std::fabs(t);
    if (s == 0 || !std::isnormal(s) || !std::isfinite(t) || at >= as) {
      s += t;
      count -= 1;
      continue;
    }
    // s in [2^(e-1), 2^e): its unit in the last place u; s and t in units of u.
    int e = 0;
    std::frexp(as, &e);
    const double u = std::ldexp(1.0, e - 53);
    const double S = as / u, T = at / u;  // S a whole number in [2^52, 2^53), T < S
    const double I = std::round(T);
    if (T - std::floor(T) == 0.5) {  // a tie, rounded by the parity of the sum
      s += t;
      count -= 1;
      continue;
    }
    // Each addition that stays on this binade's grid moves s by I units: away
    // from zero while S + T < 2^53, towards it while S - T >= 2^52. `space` is
    // how far the first addition's exact sum lies inside those bounds.
    const bool growing = std::signbit(s) == std::signbit(t);
    const long double space = growing ? unitsInBinade - S - (long double)T
                                      : S - unitsInBinade / 2 - (long double)T;
    if (space < 0) {
      s += t;
      count -= 1;
      continue;
    }
    if (I == 0) return s;  // every sum rounds back to s
    const long double run = std::floor(space / I) + 1 - edgeMargin;
    if (run < 1) {
      s += t;
      count -= 1;
      continue;
    }
    const double n = double(std::fmin(run, (long double)count));
    const double moved = n * I * u;  // exact: n * I < 2^53 units of u
    s = std::copysign(growing ? as + moved : as - moved, s);
    count -= n;
  }
  return s;
}

}  // namespace numeric
