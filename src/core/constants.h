// Values shared by every module.
#pragma once
#include <cstdint>

namespace core {

// The value a case holds when nothing valid is there (bytes F5 1E 26 02 8A 8C ED FF).
// Every test against it is an exact equality test.
inline constexpr double systemMissing = -1.66e308;

// What a computation returns for a statistic that is not there: prints as blanks,
// reported by checkComputable. It is not the system-missing value.
inline constexpr double blankValue = 987654321.0;

using CommandCode = int16_t;

}  // namespace core
