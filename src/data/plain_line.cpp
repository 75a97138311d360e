#include "data/plain_line.h"

#include <array>
#include <cstring>

#include "core/constants.h"
#include "data/number_text.h"
#include "data/text_split.h"

namespace data {

namespace {

// What ends a field here: a separator, the end of the line, or a character
// that sends the line to the splitter.
enum Stop : uint8_t { None, Separator, Space, LineEnd, Return, Quote };

constexpr std::array<uint8_t, 256> stopClasses() {
  std::array<uint8_t, 256> t{};
  t[','] = t['\t'] = Separator;
  t[' '] = Space;
  t['\n'] = LineEnd;
  t['\r'] = Return;
  t['"'] = Quote;
  return t;
}
constexpr std::array<uint8_t, 256> stopOf = stopClasses();

inline uint8_t stopAt(char c) { return stopOf[static_cast<unsigned char>(c)]; }

}  // namespace

bool convertPlainLine(const char* p, const char* end, int width, double* values, int* decimals,
                      int64_t& illegal, const char*& next) {
  if (p == end || *p == '*' || *p == ' ' || stopAt(*p) == LineEnd || stopAt(*p) == Return)
    return false;
  int64_t bad = 0;
  int field = 1;
  bool lineEnded = false;
  for (; field <= width; ++field) {
    const char* start = p;
    NumberScan s = scanNumber(p, end);
    p = s.end;
    const char* dot = s.dot;
    bool valid = s.valid;
    if (p < end && stopAt(*p) == None) {  // more text: the field is no number
      valid = false;
      for (; p < end && stopAt(*p) == None; ++p)
        if (*p == '.' && !dot) dot = p;
    }
    if (p == end || p - start > maxFieldLength) return false;
    uint8_t stop = stopAt(*p);
    if (stop == Quote) return false;
    decimals[field] = dot ? int(p - dot - 1) : 0;
    if (stop == Return) {  // only as part of CR LF
      if (p + 1 == end || p[1] != '\n') return false;
      stop = LineEnd;
      ++p;
    }
    if (!valid) {
      values[field] = core::systemMissing;
      ++bad;
    } else if (!exactValue(s, values[field])) {
      return false;
    }
    ++p;
    if (stop == LineEnd) {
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
