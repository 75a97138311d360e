// Category tables find the usual small whole codes by index, not by a search.
#pragma once

namespace procedures {

// The code of a whole value from 0 to 255 (-0 as 0), else -1 (NaN among those).
inline int smallWholeCode(double value) {
  if (!(value >= 0 && value < 256)) return -1;
  const int k = int(value);
  return double(k) == value ? k : -1;
}

}  // namespace procedures
