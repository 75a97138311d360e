/*
 * Builds the seed of a run. It uses the option's value when that is nonzero, and otherwise packs
 * the local time of day into 32 bits.
 */
#include "simulation/random_generator.h"

#include <chrono>
#include <ctime>

namespace simulation {

uint32_t seedFromTimeOfDay(int hours, int minutes, int seconds, int hundredths) {
  // Each half is masked to 16 bits: 59 s and 99 hundredths give 59 * 256 + 99 = 15203.
  const uint32_t high = uint32_t(seconds * 256 + hundredths) & 0xFFFFu;
  const uint32_t low = uint32_t(hours * 256 + minutes) & 0xFFFFu;
  return (high << 16) | low;
}

uint32_t runSeed(int32_t optionSeed) {
  if (optionSeed != 0) return uint32_t(optionSeed);
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Milliseconds within the second, divided by 10, give hundredths 0..99.
  const int hundredths = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000) / 10;
  return seedFromTimeOfDay(tm.tm_hour, tm.tm_min, tm.tm_sec, hundredths);
}

}  // namespace simulation
