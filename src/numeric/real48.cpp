#include "numeric/real48.h"

#include <cmath>

namespace numeric {

double roundReal48(double x) {
  if (x == 0.0) return 0.0;
  if (!std::isfinite(x)) return x;
  int exponent = 0;
  double m = std::frexp(std::fabs(x), &exponent);  // |x| = m * 2^exponent, 0.5 <= m < 1
  // m * 2^40 has 40 integer bits and at most 13 fraction bits, so adding 0.5 is exact.
  double significand = std::floor(std::ldexp(m, 40) + 0.5);
  double y = std::ldexp(significand, exponent - 40);
  if (y < minReal48) return 0.0;
  if (y > maxReal48) return x;
  return std::copysign(y, x);
}

}  // namespace numeric
