#include "data/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace data {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that a double holds exactly.
constexpr double exactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

bool parseNumber(std::string_view t, double& value) {
  const char* p = t.data();
  const char* e = p + t.size();
  bool negative = false;
  if (p < e && (*p == '+' || *p == '-')) negative = *p++ == '-';
  uint64_t mantissa = 0;
  int significant = 0;  // digits gathered into the mantissa
  int scale = 0;        // power of ten applied to the mantissa
  int digits = 0;
  bool exact = true;    // the mantissa holds every digit
  for (; p < e && isDigit(*p); ++p, ++digits) {
    if (significant < 19) {
      mantissa = mantissa * 10 + uint64_t(*p - '0');
      if (mantissa) ++significant;
    } else {
      ++scale;
      exact = false;
    }
  }
  if (p < e && *p == '.') {
    for (++p; p < e && isDigit(*p); ++p, ++digits) {
      if (significant < 19) {
        mantissa = mantissa * 10 + uint64_t(*p - '0');
        if (mantissa) ++significant;
        --scale;
      } else {
        exact = false;
      }
    }
  }
  if (digits == 0) return false;
  if (p < e && (*p == 'E' || *p == 'e')) {
    ++p;
    bool expNegative = false;
    if (p < e && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
    if (p == e || !isDigit(*p)) return false;
    int exponent = 0;
    for (; p < e && isDigit(*p); ++p)
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
    scale += expNegative ? -exponent : exponent;
  }
  if (p != e) return false;

  // Clinger's fast path: an exact mantissa and an exact power of ten give a
  // correctly rounded product or quotient.
  if (exact && mantissa <= (uint64_t(1) << 53) && scale >= -22 && scale <= 22) {
    double m = double(mantissa);
    double v = scale >= 0 ? m * exactPowers[scale] : m / exactPowers[-scale];
    value = negative ? -v : v;
    return true;
  }
  std::string text(t);
  double v = std::strtod(text.c_str(), nullptr);
  if (std::isinf(v)) return false;
  value = v;
  return true;
}

}  // namespace data
