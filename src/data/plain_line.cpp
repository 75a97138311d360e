#include "data/plain_line.h"

#include "core/constants.h"
#include "data/number_text.h"
#include "data/text_split.h"

namespace data {

namespace {

inline bool isSeparator(char c) { return c == ',' || c == '\t' || c == ' '; }

}  // namespace

bool convertPlainLine(std::string_view line, int width, double* values, int* decimals,
                      int64_t& illegal) {
  const char* p = line.data();
  const char* e = p + line.size();
  if (p == e || *p == '*' || *p == ' ') return false;
  int64_t bad = 0;
  int field = 1;
  for (; field <= width; ++field) {
    const char* start = p;
    NumberScan s = scanNumber(p, e);
    p = s.end;
    const char* dot = s.dot;
    bool valid = s.valid;
    if (p < e && !isSeparator(*p)) {  // more text: the field is no number
      valid = false;
      for (; p < e && !isSeparator(*p); ++p) {
        if (*p == '"') return false;
        if (*p == '.' && !dot) dot = p;
      }
    }
    if (p - start > maxFieldLength) return false;
    decimals[field] = dot ? int(p - dot - 1) : 0;
    if (!valid) {
      values[field] = core::systemMissing;
      ++bad;
    } else if (!exactValue(s, values[field])) {
      return false;
    }
    if (p == e) {
      ++field;
      break;
    }
    if (*p++ == ' ')  // a run of spaces is one separator
      while (p < e && *p == ' ') ++p;
  }
  for (; field <= width; ++field) {  // fields the line does not have
    values[field] = core::systemMissing;
    decimals[field] = 0;
    ++bad;
  }
  illegal += bad;
  return true;
}

}  // namespace data
