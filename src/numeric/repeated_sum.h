// Adding one number to a sum many times over, each addition rounded as the
// additions one after another round it, in a few steps rather than one per
// addition.
#pragma once

namespace numeric {

// s + t + t + ... with t added `count` times (a whole number), each sum rounded
// to the nearest double in turn: bit for bit the loop `for (i < count) s += t`.
// Within one binade of s every addition adds the same multiple of s's unit in
// the last place, so a run of additions that stays in the binade is one
// multiplication; only additions near a binade's edge, ties, zero, subnormal or
// non-finite numbers and sums that change sign go one at a time.
double addRepeatedly(double s, double t, double count);

}  // namespace numeric
