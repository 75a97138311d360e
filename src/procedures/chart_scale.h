// Scales shared by the character charts: the nice interval width of a range,
// the unit of a count axis, and the count axis below bars.
#pragma once
#include <cstdint>

#include "core/program_state.h"

namespace procedures {

// Box and block characters of the console's character set used by the charts.
inline constexpr char lowerBlock = char(0xDC);
inline constexpr char fullBlock = char(0xDB);
inline constexpr char barLine = char(0xB3);
inline constexpr char horizontalLine = char(0xC4);
inline constexpr char crossLine = char(0xC5);
inline constexpr char teeDown = char(0xC2);
inline constexpr char teeLeft = char(0xB4);
inline constexpr char cornerTopLeft = char(0xDA);
inline constexpr char cornerTopRight = char(0xBF);
inline constexpr char cornerBottomLeft = char(0xC0);
inline constexpr char cornerBottomRight = char(0xD9);
inline constexpr char bulletDot = char(0xF9);

// The width of k intervals from a start to cover lo..hi: the largest 5, 2 or 1
// times a power of ten (grown by repeated addition) for which exactly k
// intervals reach hi. `start` is chosen too when it holds the system-missing
// value. Without a fitting candidate: start lo and width (hi - lo) / 9.
double chooseNiceWidth(double lo, double hi, int k, double& start);

// Cases per tick of a count axis with largest count m: (m - 1) div 5 + 1,
// raised to the next multiple of 10 above 8.
int32_t chartUnit(int64_t m);

// The axis under horizontal bars: ticks every 10 characters and the counts
// u, 2u, .. 5u below them, then an empty line.
void writeCountAxis(core::ProgramState& st, int32_t unit);

}  // namespace procedures
