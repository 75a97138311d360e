/*
 * Falls back on the C library's strtod for numbers the inline fast path cannot convert exactly.
 */
#include "data/number_text.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace data {

bool parseLongNumber(std::string_view t, double& value) {
  std::string text(t);
  double v = std::strtod(text.c_str(), nullptr);
  if (std::isinf(v)) return false;
  value = v;
  return true;
}

}  // namespace data
