// The resampling runs' random numbers: a 32-bit linear congruential generator
// whose seed is printed in the report, so that a run can be repeated exactly.
#pragma once
#include <cstdint>

namespace simulation {

struct RandomGenerator {
  uint32_t seed = 0;
};

// Steps the seed (seed * 134775813 + 1, mod 2^32) and scales the whole 32-bit
// state to 0..n - 1 (seed * n div 2^32), so every case is equally likely
// however many there are; 0 when n is 0.
inline uint32_t randomBelow(RandomGenerator& g, uint32_t n) {
  g.seed = g.seed * 134775813u + 1u;
  return uint32_t((uint64_t(g.seed) * n) >> 32);
}

// The seed taken from a time of day: seconds * 256 + hundredths in the high
// 16 bits, hours * 256 + minutes in the low 16 bits.
uint32_t seedFromTimeOfDay(int hours, int minutes, int seconds, int hundredths);

// The seed of a run: the option's value, or the clock's when it is 0.
uint32_t runSeed(int32_t optionSeed);

}  // namespace simulation
