#include "data/plain_line.h"

#include <cstring>

#include "core/constants.h"
#include "data/number_text.h"
#include "data/text_split.h"

namespace data {

namespace {

// A character that ends a field, or sends the line to the splitter.
inline bool endsField(char c) { return textCharClass(c) > Dot; }

}  // namespace

bool convertPlainLine(const char* p, const char* end, int width, double* values, int* decimals,
                      int64_t& illegal, const char*& next) {
  if (p == end || *p == '*' || *p == ' ' || *p == '\n' || *p == '\r') return false;
  int64_t bad = 0;
  int field = 1;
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
    decimals[field] = dot ? int(p - dot - 1) : 0;
    if (stop == Return) {  // only as part of CR LF
      if (p + 1 == end || p[1] != '\n') return false;
      stop = LineFeed;
      ++p;
    }
    if (!valid || !scannedValue(s, start, values[field]) || !isLegalDataValue(values[field])) {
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
    decimals[f] = 0;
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

}  // namespace data
