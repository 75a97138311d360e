// The 6-byte real format: 1 sign bit, an 8-bit exponent biased by 129 (0 means
// zero) and 39 stored fraction bits below an implicit leading 1.
#pragma once

namespace numeric {

// Smallest and largest magnitudes the format holds: 2^-128 and (2 - 2^-39) * 2^126.
inline constexpr double minReal48 = 0x1p-128;
inline constexpr double maxReal48 = 0x1.fffffffffep126;

// Rounds to the nearest value of the format, halves away from zero. Magnitudes
// too small for it become 0; magnitudes beyond its range (the system-missing
// value among them), infinities and NaN come back unchanged.
double roundReal48(double x);

}  // namespace numeric
