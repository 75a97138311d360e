// The 6-byte real format: 1 sign bit, an 8-bit exponent biased by 129 (0 means
// zero) and 39 stored fraction bits below an implicit leading 1.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

namespace numeric {

// Smallest and largest magnitudes the format holds: 2^-128 and (2 - 2^-39) * 2^126.
inline constexpr double minReal48 = 0x1p-128;
inline constexpr double maxReal48 = 0x1.fffffffffep126;

// Whether the format can hold a value of this magnitude: false beyond maxReal48
// (the system-missing value among those), for infinities and for NaN.
inline bool inReal48Range(double x) { return std::fabs(x) <= maxReal48; }

// Rounds to the nearest value of the format, halves away from zero. Magnitudes
// too small for it become 0; magnitudes beyond its range (the system-missing
// value among them), infinities and NaN come back unchanged. Inline: the
// procedures round every stored sum of every case.
inline double roundReal48(double x) {
  if (x == 0.0) return 0.0;
  uint64_t bits;
  std::memcpy(&bits, &x, 8);
  const uint64_t sign = bits & 0x8000000000000000ull;
  uint64_t magnitude = bits & ~sign;
  if (magnitude >= 0x7ff0000000000000ull) return x;  // infinities and NaN
  // Of the 52 fraction bits of a double the format keeps 39: add half of the
  // last kept bit to the magnitude and clear the 13 below it, which rounds
  // halves away from zero and carries into the exponent when it must.
  magnitude = (magnitude + (uint64_t(1) << 12)) & ~((uint64_t(1) << 13) - 1);
  double y;
  std::memcpy(&y, &magnitude, 8);
  if (y < minReal48) return 0.0;
  if (y > maxReal48) return x;
  return sign ? -y : y;
}

}  // namespace numeric
