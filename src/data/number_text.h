// The decimal conversion of a data field: optional sign, digits with an
// optional decimal point, optional exponent; the whole text must be a number.
#pragma once
#include <cstdint>
#include <string_view>

#include "numeric/real48.h"

namespace data {

// What scanning a number from the start of a text found.
struct NumberScan {
  uint64_t mantissa = 0;  // exact while digits <= 19
  int digits = 0;         // digits before and after the point
  int scale = 0;          // power of ten applied to the mantissa
  bool negative = false;
  bool valid = false;     // digits, and a complete exponent if one began
  const char* dot = nullptr;  // the decimal point, if any
  const char* end = nullptr;  // first character not taken
};

namespace number_detail {
inline unsigned digitOf(char c) { return unsigned(c) - unsigned('0'); }
inline constexpr double exactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
}  // namespace number_detail

// Scans sign, digits, point and exponent from p, stopping before e or at the
// first character that cannot continue the number. Inline: it runs once for
// every value of a translated file.
[[gnu::always_inline]] inline NumberScan scanNumber(const char* p, const char* e) {
  using number_detail::digitOf;
  NumberScan s;
  if (p < e && (*p == '+' || *p == '-')) s.negative = *p++ == '-';
  const char* digitsStart = p;
  for (; p < e && digitOf(*p) < 10; ++p) s.mantissa = s.mantissa * 10 + digitOf(*p);
  s.digits = int(p - digitsStart);
  if (p < e && *p == '.') {
    s.dot = p;
    const char* fraction = ++p;
    for (; p < e && digitOf(*p) < 10; ++p) s.mantissa = s.mantissa * 10 + digitOf(*p);
    s.scale = -int(p - fraction);
    s.digits -= s.scale;
  }
  s.valid = s.digits > 0;
  if (s.valid && p < e && (*p == 'E' || *p == 'e')) {
    ++p;
    bool negative = false;
    if (p < e && (*p == '+' || *p == '-')) negative = *p++ == '-';
    s.valid = p < e && digitOf(*p) < 10;
    int exponent = 0;
    for (; p < e && digitOf(*p) < 10; ++p)
      if (exponent < 100000) exponent = exponent * 10 + int(digitOf(*p));
    s.scale += negative ? -exponent : exponent;
  }
  s.end = p;
  return s;
}

// Clinger's fast path: with at most 19 digits the mantissa is exact, and an
// exact mantissa times or over an exact power of ten rounds correctly. False
// when the scanned number needs the full conversion.
inline bool exactValue(const NumberScan& s, double& value) {
  if (s.digits > 19 || s.mantissa > (uint64_t(1) << 53) || s.scale < -22 || s.scale > 22)
    return false;
  double m = s.negative ? -double(s.mantissa) : double(s.mantissa);
  value = s.scale >= 0 ? m * number_detail::exactPowers[s.scale]
                       : m / number_detail::exactPowers[-s.scale];
  return true;
}

// The full conversion, correctly rounded by the C library; false beyond the
// range of a double.
bool parseLongNumber(std::string_view t, double& value);

// The value of a number scanned from `start`: exact on the fast path when it
// can be, by the full conversion otherwise; false beyond the range of a double.
inline bool scannedValue(const NumberScan& s, const char* start, double& value) {
  return exactValue(s, value) || parseLongNumber({start, size_t(s.end - start)}, value);
}

// False for an empty text, a lone ".", anything else that is not wholly a
// number, and a magnitude beyond the range of a double.
inline bool parseNumber(std::string_view t, double& value) {
  NumberScan s = scanNumber(t.data(), t.data() + t.size());
  if (!s.valid || s.end != t.data() + t.size()) return false;
  return scannedValue(s, t.data(), value);
}

// A value a data set keeps: the system file's numbers are held to the 6-byte
// real format, so a magnitude beyond it (and NaN) is an illegal value.
inline bool isLegalDataValue(double value) { return numeric::inReal48Range(value); }

// A field of a text data file as a legal value.
inline bool parseDataValue(std::string_view t, double& value) {
  return parseNumber(t, value) && isLegalDataValue(value);
}

}  // namespace data
