// The resampling runs' random numbers: a 32-bit linear congruential generator
// whose seed is printed in the report, so that a run can be repeated exactly.
#pragma once
#include <cstdint>

namespace simulation {

struct RandomGenerator {
  uint32_t seed = 0;
};

// Steps the seed (seed * 134775813 + 1, mod 2^32) and returns its high 16 bits
// mod n; 0 when n is 0.
inline uint32_t randomBelow(RandomGenerator& g, uint32_t n) {
  g.seed = g.seed * 134775813u + 1u;
  return n == 0 ? 0 : (g.seed >> 16) % n;
}

// The seed taken from a time of day: seconds * 256 + hundredths in the high
// 16 bits, hours * 256 + minutes in the low 16 bits.
uint32_t seedFromTimeOfDay(int hours, int minutes, int seconds, int hundredths);

// The seed of a run: the option's value, or the clock's when it is 0.
uint32_t runSeed(int32_t optionSeed);

}  // namespace simulation
