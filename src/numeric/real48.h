// The 6-byte real format: 1 sign bit, an 8-bit exponent biased by 129 (0 means
// zero) and 39 stored fraction bits below an implicit leading 1.
#pragma once
#include <cmath>

namespace numeric {

// Smallest and largest magnitudes the format holds: 2^-128 and (2 - 2^-39) * 2^126.
inline constexpr double minReal48 = 0x1p-128;
inline constexpr double maxReal48 = 0x1.fffffffffep126;

// Whether the format can hold a value of this magnitude: false beyond maxReal48
// (the system-missing value among those), for infinities and for NaN.
inline bool inReal48Range(double x) { return std::fabs(x) <= maxReal48; }

// Rounds to the nearest value of the format, halves away from zero. Magnitudes
// too small for it become 0; magnitudes beyond its range (the system-missing
// value among them), infinities and NaN come back unchanged.
double roundReal48(double x);

}  // namespace numeric
