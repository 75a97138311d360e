#include "report/number_format.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "report/text_ops.h"

namespace report {

namespace {

// printf into a std::string of any length.
template <typename... A>
std::string printed(const char* format, A... args) {
  int n = std::snprintf(nullptr, 0, format, args...);
  std::string s(size_t(n > 0 ? n : 0), '\0');
  if (n > 0) std::snprintf(s.data(), s.size() + 1, format, args...);
  return s;
}

// Decimal text (optional sign, digits, optional point) one unit larger in its
// last digit: "1.29" -> "1.30", "-9.9" -> "-10.0".
std::string awayFromZero(std::string t) {
  for (size_t i = t.size(); i-- > 0;) {
    char& c = t[i];
    if (c == '.') continue;
    if (c == '-') return t.insert(i + 1, 1, '1');
    if (c != '9') {
      ++c;
      return t;
    }
    c = '0';
  }
  return t.insert(0, 1, '1');
}

// The exact text of x ends in a 5 at the digit after the kept ones: round it
// away from zero in the text itself (printf would round that half to even,
// and nudging x by one unit could overshoot at large magnitudes).
bool roundedHalf(const std::string& exact, size_t kept, std::string& out) {
  size_t end = exact.find_last_not_of('0');
  if (end != kept || exact[kept] != '5') return false;
  std::string t = exact.substr(0, kept);
  if (!t.empty() && t.back() == '.') t.pop_back();
  out = awayFromZero(t);
  return true;
}

// Sign position, one digit, point, m mantissa digits, "E", sign, four digits.
// Only for finite |x| > 1, whose exact expansion needs fewer than 400 significant digits.
std::string floatingForm(double x, int m) {
  std::string exact = printed("%.400E", x);
  size_t e = exact.find('E');
  int exponent = std::atoi(exact.c_str() + e + 1);
  std::string mant;
  if (roundedHalf(exact.substr(0, e), exact.find('.') + 1 + size_t(m), mant)) {
    size_t point = mant.find('.');
    if (point == mant.find_first_of("0123456789") + 2) {
      // 9.99 became 10.00: exactly the next power of ten
      mant.erase(point, 1);
      mant.insert(point - 1, 1, '.');
      mant.pop_back();
      ++exponent;
    }
  } else {
    std::string t = printed("%.*E", m, x);
    e = t.find('E');
    exponent = std::atoi(t.c_str() + e + 1);
    mant = t.substr(0, e);
  }
  if (mant[0] != '-') mant.insert(0, 1, ' ');
  return mant + "E" + (exponent < 0 ? "-" : "+") + printed("%04d", std::abs(exponent));
}

// Fixed-point x with d decimals in at least `width` columns, an exact half
// rounded away from zero.
std::string fixedForm(double x, int width, int d) {
  std::string t;
  if (std::isfinite(x) && x != 0) {
    // x = odd * 2^low has exactly -low decimals when low < 0; only when they
    // all fit in d + 1 decimals can digit d + 1 be an exact half.
    int e = 0;
    double m = std::frexp(std::fabs(x), &e);
    uint64_t bits = uint64_t(std::ldexp(m, 53));
    int low = e - 53 + std::countr_zero(bits);
    if (-low <= d + 1) {
      std::string next = printed("%.*f", d + 1, x);
      roundedHalf(next, next.size() - 1, t);
    }
  }
  if (t.empty()) t = printed("%.*f", d, x);
  if (int(t.size()) < width) t.insert(0, size_t(width) - t.size(), ' ');
  return t;
}

}  // namespace

std::string formatNumber(double x, int w, int d, bool leadingZeroSuppression) {
  if (w < 1) w = 1;
  if (w > 255) w = 255;
  if (d < 0) d = 0;
  if (d > 255) d = 255;
  // A result that overflowed or is undefined has no digits to show: it prints
  // as blanks, as the values that are not there do.
  if (x == core::systemMissing || x == core::blankValue || !std::isfinite(x))
    return std::string(size_t(w), ' ');
  if (x == 0) x = 0.0;  // a computed -0 prints as 0
  const int field = w - 1;
  std::string s = fixedForm(x, field, d);
  double ax = std::fabs(x);
  if (ax > 1 && int(s.size()) > field) {
    // Cut decimals one character at a time; the point goes with the last one.
    while (int(s.size()) > field && s.find('.') != std::string::npos) {
      s.pop_back();
      if (!s.empty() && s.back() == '.') {
        s.pop_back();
        if (int(s.size()) < field) s.insert(0, size_t(field) - s.size(), ' ');
      }
    }
  }
  if (ax > 1 && int(s.size()) > field) {
    // Floating-point form in w + 3 columns, then the exponent is narrowed by three
    // characters, dropping leading exponent zeros before mantissa digits.
    int m = w + 3 - 9;
    if (m < 1) m = 1;
    s = floatingForm(x, m);
    if (s[0] == ' ') s.erase(0, 1);
    for (int k = 0; k < 3; ++k) {
      size_t e = s.find('E');
      if (e + 2 < s.size() && s[e + 2] == '0') s.erase(e + 2, 1);
      else if (e > 0) s.erase(e - 1, 1);
    }
  }
  std::string out;
  size_t z = s.find("0.");
  if (leadingZeroSuppression && ax < 1 && z != std::string::npos) {
    s.erase(z, 1);
    out = "  " + s;
  } else {
    out = " " + s;
  }
  if (out.size() > 255) out.resize(255);
  return out;
}

std::string formatNumber(const core::ProgramState& st, double x, int w, int d) {
  return formatNumber(x, w, d, st.report.leadingZeroSuppression);
}

std::string formatNumberLeft(const core::ProgramState& st, double x, int w, int d) {
  return padRight(trimBlanks(formatNumber(st, x, w, d)), w);
}

std::string intToText(int32_t n, int width) {
  if (width < 0) width = 0;
  if (width > 255) width = 255;
  return printed("%*d", width, int(n));
}

int decimalExponent(double x) {
  if (x == 0) return 1;
  double b = std::fabs(x);
  if (std::isnan(b)) return 0;
  if (std::isinf(b)) return 309;  // beyond every finite value; the loop would not end
  int count = 0;
  if (b > 1) {
    while (b > 1) {
      b *= 0.1;
      ++count;
    }
    return count;
  }
  if (b < 1) {
    while (b < 1) {
      b *= 10;
      ++count;
    }
    return -count;
  }
  return 0;
}

double power(double a, double b) {
  if (a == 0) return 0;
  return std::exp(b * std::log(std::fabs(a)));
}

int autoDecimals(double start, double step) {
  int c = 3;
  int e = decimalExponent(step);
  if (e <= -3) c = std::abs(e) + 2;
  if (c > 255) c = 255;
  // Round halves away from zero, in floating point so that large values cannot overflow.
  auto same = [](double v, int c) {
    return std::round(power(10, c - 1) * v) * 10 == std::round(power(10, c) * v);
  };
  while (c > 0 && same(start, c) && same(step, c)) --c;
  return c;
}

int decimalsFor(double start, double step, int minimum) {
  if (decimalExponent(step) >= 0) return minimum;
  int a = autoDecimals(start, step);
  return a > minimum ? a : minimum;
}

std::string formatCaseValue(const core::ProgramState& st, double value,
                            const core::VariableInfo& variable, int width, int decimals) {
  std::string s;
  if (core::isNumericType(variable.type)) {
    s = formatNumber(st, value, width, decimals);
  } else {
    char bytes[8];
    std::memcpy(bytes, &value, 8);
    s.assign(bytes, size_t(variable.width < 8 ? variable.width : 8));
  }
  return padLeft(trimBlanks(s), width);
}

}  // namespace report
