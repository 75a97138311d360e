#include "data/plain_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/constants.h"
#include "data/number_text.h"
#include "data/text_split.h"

namespace data {

namespace {

// A character that ends a field, or sends the line to the splitter.
inline bool endsField(char c) { return textCharClass(c) > Dot; }

// Every value of the quick conversion is a legal value: at most 2^53 times
// 10^22, so its magnitude needs no check after the conversion.
static_assert(9007199254740992.0 * 1e22 <= numeric::maxReal48);

// A line of one-digit codes between commas, the commonest line of a file of
// categories, converted without the general field loop: exactly what that
// loop gives such a line. False, having done nothing, for any other line.
template <class Decimals>
[[gnu::always_inline]] inline bool convertDigitLine(const char* p, const char* end, int width,
                                                    double* values, Decimals&& decimalsOf,
                                                    const char*& next) {
  if (end - p < 2 * std::ptrdiff_t(width)) return false;
  for (int f = 1; f <= width; ++f)
    if (unsigned(p[2 * f - 2] - '0') >= 10 || p[2 * f - 1] != (f < width ? ',' : '\n'))
      return false;
  for (int f = 1; f <= width; ++f) {
    values[f] = double(p[2 * f - 2] - '0');
    decimalsOf(f, 0);
  }
  next = p + 2 * width;
  return true;
}

// A line of plain numbers (a sign, digits, a point, digits) between commas or
// tabs, converted by scans that look at each character once: a LF is known to
// come at or after p, and it ends every scan, so none tests for the end of the
// text. Exactly what the general loop gives such a line; false, having done
// nothing, for any other line, which the general loop then takes.
template <class Decimals>
[[gnu::always_inline]] inline bool convertNumberLine(const char* p, int width, double* values,
                                                     Decimals&& decimalsOf, const char*& next) {
  std::array<uint8_t, maxTextFields + 1> decimals;
  for (int f = 1; f <= width; ++f) {
    const bool negative = *p == '-';
    p += negative || *p == '+';
    const char* const digitsStart = p;
    uint64_t mantissa = 0;
    for (unsigned d; (d = number_detail::digitOf(*p)) < 10; ++p) mantissa = mantissa * 10 + d;
    const bool point = *p == '.';
    int fraction = 0;
    if (point) {
      const char* const fractionStart = ++p;
      for (unsigned d; (d = number_detail::digitOf(*p)) < 10; ++p) mantissa = mantissa * 10 + d;
      fraction = int(p - fractionStart);
    }
    // The general loop's exact conversion (at most 19 digits, so at most 19
    // after the point), or the line is not for this one.
    const std::ptrdiff_t digits = p - digitsStart - point;
    if (digits < 1 || digits > 19 || mantissa > (uint64_t(1) << 53)) return false;
    if (f < width) {
      if (*p != ',' && *p != '\t') return false;
      ++p;
    } else if (*p == '\n') {
      ++p;
    } else if (*p == '\r' && p[1] == '\n') {
      p += 2;
    } else {
      return false;
    }
    const double m = negative ? -double(mantissa) : double(mantissa);
    values[f] = fraction ? m / number_detail::exactPowers[fraction] : m;
    decimals[size_t(f)] = uint8_t(fraction);
  }
  for (int f = 1; f <= width; ++f) decimalsOf(f, decimals[size_t(f)]);
  next = p;
  return true;
}

// The conversion of a line's fields from `field` on, p at that field's start;
// `decimalsOf(field, n)` takes the decimals of each field. Inline in every
// loop, so the per-line work stays in registers.
template <class Decimals>
[[gnu::always_inline]] inline bool convertFields(const char* p, const char* end, int width,
                                                 int field, double* values, Decimals&& decimalsOf,
                                                 int64_t& illegal, const char*& next) {
  int64_t bad = 0;
  bool lineEnded = false;
  for (; field <= width; ++field) {
    const char* start = p;
    NumberScan s = scanNumber(p, end);
    p = s.end;
    const char* dot = s.dot;
    bool valid = s.valid;
    if (p < end && !endsField(*p)) {  // more text: the field is no number
      valid = false;
      for (; p < end && !endsField(*p); ++p)
        if (*p == '.' && !dot) dot = p;
    }
    if (p == end || p - start > maxFieldLength) return false;
    uint8_t stop = textCharClass(*p);
    if (stop == Quote) return false;
    decimalsOf(field, dot ? int(p - dot - 1) : 0);
    if (stop == Return) {  // only as part of CR LF
      if (p + 1 == end || p[1] != '\n') return false;
      stop = LineFeed;
      ++p;
    }
    if (valid && exactValue(s, values[field])) {
      // legal by the assertion above
    } else if (!valid || !parseLongNumber({start, size_t(s.end - start)}, values[field]) ||
               !isLegalDataValue(values[field])) {
      values[field] = core::systemMissing;
      ++bad;
    }
    ++p;
    if (stop == LineFeed) {
      lineEnded = true;
      ++field;
      break;
    }
    if (stop == Space)  // a run of spaces is one separator
      while (p < end && *p == ' ') ++p;
  }
  for (int f = field; f <= width; ++f) {  // fields the line does not have
    values[f] = core::systemMissing;
    decimalsOf(f, 0);
    ++bad;
  }
  if (!lineEnded) {  // fields beyond the variables are ignored
    const void* nl = std::memchr(p, '\n', size_t(end - p));
    if (!nl) return false;
    p = static_cast<const char*>(nl) + 1;
  }
  illegal += bad;
  next = p;
  return true;
}

// The conversion of one line.
template <class Decimals>
[[gnu::always_inline]] inline bool convertLine(const char* p, const char* end, int width,
                                               double* values, Decimals&& decimalsOf,
                                               int64_t& illegal, const char*& next) {
  if (p == end || *p == '*' || *p == ' ' || *p == '\n' || *p == '\r') return false;
  return convertFields(p, end, width, 1, values, decimalsOf, illegal, next);
}

}  // namespace

bool convertPlainLine(const char* p, const char* end, int width, double* values, int* decimals,
                      int64_t& illegal, const char*& next) {
  return convertLine(p, end, width, values, [decimals](int f, int n) { decimals[f] = n; },
                     illegal, next);
}

size_t convertPlainLines(const char*& p, const char* end, int width, double* values,
                         size_t rows, int* largestDecimals, int64_t& illegal) {
  const auto keepLargest = [largestDecimals](int f, int n) {
    if (n > largestDecimals[f]) largestDecimals[f] = std::min(n, 255);
  };
  size_t done = 0;
  // The scans of convertNumberLine stop at the last LF at the latest: lines
  // from it on are not for them (none when there is no LF, or too many fields).
  const void* const lastLineFeed =
      width <= maxTextFields ? memrchr(p, '\n', size_t(end - p)) : nullptr;
  const uintptr_t numberLinesBefore = uintptr_t(lastLineFeed) + (lastLineFeed != nullptr);
  // A run of lines that begin with one-digit codes first: lines of nothing
  // else at once, then lines of plain numbers, then the others' leading codes
  // at once and their other fields by the general code. Apart from the general
  // loop, whose code a test inside it would slow down on lines of other kinds
  // (measured: in one loop all three took up to a sixth longer).
  for (; done < rows; ++done) {
    double* row = values + done * size_t(width);
    const char* next = nullptr;
    if (convertDigitLine(p, end, width, row, keepLargest, next) ||
        (uintptr_t(p) < numberLinesBefore &&
         convertNumberLine(p, width, row, keepLargest, next))) {
      p = next;
      continue;
    }
    const char* q = p;
    int field = 1;
    for (; field < width && end - q > 1 && unsigned(*q - '0') < 10 && q[1] == ','; ++field, q += 2) {
      row[field] = double(*q - '0');
      keepLargest(field, 0);
    }
    if (field == 1 || !convertFields(q, end, width, field, row, keepLargest, illegal, next)) break;
    p = next;
  }
  // Lines of plain numbers while a LF is still to come, the others by the
  // general loop.
  for (; done < rows; ++done) {
    double* row = values + done * size_t(width);
    const char* next = nullptr;
    if (uintptr_t(p) < numberLinesBefore && convertNumberLine(p, width, row, keepLargest, next)) {
      p = next;
      continue;
    }
    if (!convertLine(p, end, width, row, keepLargest, illegal, next)) break;
    p = next;
  }
  return done;
}

}  // namespace data
