// Adding a number many times over in runs: bit for bit the one-by-one loop,
// wherever the sum starts, whatever its sign and size, across binade edges,
// ties, zero and the ends of the double range.
#include "numeric/repeated_sum.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

double oneByOne(double s, double t, double count) {
  for (double i = 0; i < count; ++i) s += t;
  return s;
}

uint64_t bitsOf(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// The third and fourth powers of deviations that Frequencies adds value by
// value, and cases made to sit on the edges: a sum just below a power of two,
// a step of half a unit (a tie) or just off it, a sum that crosses zero, a
// step that rounds away, zeros of both signs, subnormal and huge numbers.
TEST(AddRepeatedly, SameBitsAsOneByOne) {
  const double u = std::ldexp(1.0, -52);  // a unit of 1's binade, [1, 2)
  struct Case {
    double s, t, count;
  } cases[] = {
      {0, 0.123, 1000},
      {0, -2.7e-3, 5000},
      {-0.0, 0.0, 3},
      {0.0, -0.0, 3},
      {-0.0, -0.0, 3},
      {-0.0, 0.0, 0},
      {2.5, 0.0, 1000000},           // a constant column's deviations
      {1, 0.5 * u, 50},              // every addition a tie, to even
      {1 + u, 0.5 * u, 50},          // ties from an odd sum
      {1, 0.5 * u * (1 + 1e-15), 50},
      {1, 0.4999 * u, 100000},       // rounds back to s each time
      {2 - 64 * u, 1.3 * u, 1000},   // across the edge at 2
      {2, -0.7 * u, 1000},           // down across the edge at 2
      {2, -u / 4, 10},               // at the binade's foot the grid below is finer
      {-1.5, 0.001, 3000},           // crosses zero
      {1e6, -3.3e-4, 200000},
      {12345.678, 1.0 / 3, 200000},
      {-12345.678, -1.0 / 3, 200000},
      {0x1p60, 17, 100000},          // units above 1
      {DBL_MAX / 2, DBL_MAX / 7, 10},  // to infinity
      {4 * DBL_MIN, -DBL_MIN / 3, 20},  // into the subnormals
      {1, std::numeric_limits<double>::infinity(), 3},
      {1, std::nan(""), 3},
      {5, 1e-300, 1e9},              // a billion additions that change nothing
      {0x1p60, 1024, 1e9},           // a billion exact additions, in a few runs
  };
  for (const Case& c : cases) {
    if (c.count > 1e7) {  // too many for the loop: the exact sum
      EXPECT_EQ(numeric::addRepeatedly(c.s, c.t, c.count), c.t < 1 ? c.s : c.s + c.t * c.count);
      continue;
    }
    const double want = oneByOne(c.s, c.t, c.count);
    const double got = numeric::addRepeatedly(c.s, c.t, c.count);
    if (std::isnan(want)) EXPECT_TRUE(std::isnan(got)) << c.s << " + " << c.t;
    else EXPECT_EQ(bitsOf(got), bitsOf(want)) << c.s << " + " << c.t << " x " << c.count;
  }
  // Sums as a frequency table gives them: runs of one value's power in
  // ascending order of the values, the sum's sign changing once.
  std::mt19937_64 random(20261214);
  for (int trial = 0; trial < 200; ++trial) {
    const double mean = std::uniform_real_distribution<double>(-1e3, 1e3)(random);
    double s3 = 0, s4 = 0, r3 = 0, r4 = 0;
    for (int value = -20; value <= 20; ++value) {
      const double d = value * (1 + trial % 7) * 0.37 - mean;
      const double count = double(random() % 3000);
      s3 = numeric::addRepeatedly(s3, d * d * d, count);
      s4 = numeric::addRepeatedly(s4, d * d * d * d, count);
      r3 = oneByOne(r3, d * d * d, count);
      r4 = oneByOne(r4, d * d * d * d, count);
    }
    ASSERT_EQ(bitsOf(s3), bitsOf(r3)) << trial;
    ASSERT_EQ(bitsOf(s4), bitsOf(r4)) << trial;
  }
}

}  // namespace
