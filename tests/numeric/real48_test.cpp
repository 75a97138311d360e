// Rounding to the 6-byte real format. Expected values are exact binary fractions
// worked out by hand from the format (40-bit significand, exponent range
// 2^-128 .. 2^126), written as hex floating literals so every bit is checked.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/constants.h"
#include "numeric/real48.h"

namespace {

using numeric::roundReal48;

struct Case {
  double in;
  double out;
  const char* why;
};

TEST(RoundReal48, ExactBitPatterns) {
  const Case cases[] = {
      {1.0, 1.0, "exact"},
      {0.1, 0x1.999999999ap-4, "0.1: 39 fraction bits, rounded up"},
      {1.0 / 3, 0x1.5555555556p-2, "1/3 rounded up"},
      {-2.0 / 3, -0x1.5555555556p-1, "negative, rounded away"},
      {1 + 0x1p-40, 1 + 0x1p-39, "exact half goes away from zero (an even rule would keep 1)"},
      {-(1 + 0x1p-40), -(1 + 0x1p-39), "negative half goes away from zero"},
      {1 + 0x1p-40 - 0x1p-52, 1.0, "just below half goes down"},
      {1 + 0x1p-39, 1 + 0x1p-39, "last stored bit kept"},
      {0x1.ffffffffffp0, 2.0, "carry into the exponent"},
      {0x1p-128, 0x1p-128, "smallest magnitude"},
      {0x1p-128 * (1 - 0x1p-41), 0x1p-128, "half a unit below the smallest: rounds up to it"},
      {0x1p-128 * (1 - 0x1p-41 - 0x1p-53), 0.0, "just below that becomes 0"},
      {0x1p-129, 0.0, "half the smallest becomes 0"},
      {-1e-40, 0.0, "too small, negative"},
      {5e-324, 0.0, "smallest subnormal double"},
      {0x1.fffffffffep126, 0x1.fffffffffep126, "largest magnitude"},
      {-0x1.fffffffffep126, -0x1.fffffffffep126, "largest negative"},
      {0x1.ffffffffffp126, 0x1.ffffffffffp126, "half a unit above the largest: unchanged"},
      {0x1.fffffffffe8p126, 0x1.fffffffffep126, "a quarter unit above the largest: rounds down"},
      {1e39, 1e39, "beyond the range: unchanged"},
      {core::systemMissing, core::systemMissing, "system-missing stays missing"},
      {-0.0, 0.0, "zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(std::bit_cast<uint64_t>(roundReal48(c.in)), std::bit_cast<uint64_t>(c.out))
        << std::hexfloat << roundReal48(c.in) << " expected " << c.out;
  }
}

TEST(RoundReal48, NonFiniteComesBackUnchanged) {
  EXPECT_TRUE(std::isnan(roundReal48(NAN)));
  EXPECT_EQ(roundReal48(-INFINITY), -INFINITY);
}

// A value of the format keeps 40 significant bits: rounding twice changes nothing,
// and the rounding error is at most half a unit of the 40th bit.
TEST(RoundReal48, IdempotentAndWithinHalfAUnit) {
  for (double x = 1e-30; x < 1e30; x *= 7.123456789) {
    const double y = roundReal48(x);
    EXPECT_EQ(roundReal48(y), y);
    EXPECT_LE(std::fabs(y - x), std::ldexp(std::fabs(x), -40)) << x;
  }
}

}  // namespace
