/*
 * Turns readable "name = value" lines into bytes of an OptionSet record. A name-to-setter map is
 * built once, on first use, from the dialog table's rows that belong to the options record, plus a
 * few members that no dialog edits. Each setter is a closure that holds a byte offset and the
 * limits, checks the text and writes the value in place. applyOptionLine trims the line, skips
 * blanks and comments, splits it at the first "=", finds the setter and returns false with a
 * message when the name is unknown or the value is refused.
 */
#include "app/option_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include "core/constants.h"
#include "ui/dialog_table.h"

namespace app {

namespace {

// Strips blanks, tabs and carriage returns from both ends, so lines with CRLF endings parse; a
// line of only these characters gives "".
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool toInteger(const std::string& v, long lo, long hi, long& out) {
  // The words are taken before the number is parsed, so "Yes" stores 1 and "No" stores 0 without
  // the lo/hi check.
  if (v == "Yes" || v == "yes") { out = 1; return true; }
  if (v == "No" || v == "no") { out = 0; return true; }
  char* end = nullptr;
  long x = std::strtol(v.c_str(), &end, 10);
  // An empty value is refused explicitly because strtol of "" yields 0 with `end` on the
  // terminator; a nonzero *end means trailing text, so "12x" is refused.
  if (v.empty() || *end || x < lo || x > hi) return false;
  out = x;
  return true;
}

using Setter = std::function<bool(core::OptionSet&, const std::string&)>;

// An integer member of 1, 2 or 4 bytes, written as it is stored.
Setter integerField(std::ptrdiff_t offset, int size, long lo, long hi) {
  return [=](core::OptionSet& o, const std::string& v) {
    long x;
    if (!toInteger(v, lo, hi, x)) return false;
    char* p = reinterpret_cast<char*>(&o) + offset;
    // memcpy is used for the wider members so the store does not depend on the offset's alignment
    // within the record.
    if (size == 1) *p = char(uint8_t(x));
    if (size == 2) { int16_t t = int16_t(x); std::memcpy(p, &t, 2); }
    if (size == 4) { int32_t t = int32_t(x); std::memcpy(p, &t, 4); }
    return true;
  };
}

// A text member: its length byte, then at most `capacity` characters.
Setter textField(std::ptrdiff_t offset, int capacity) {
  return [=](core::OptionSet& o, const std::string& v) {
    // For "abc" this writes the length byte 3 and then a, b and c; bytes past the new length keep
    // their old contents.
    if (int(v.size()) > capacity) return false;
    char* p = reinterpret_cast<char*>(&o) + offset;
    p[0] = char(uint8_t(v.size()));
    std::memcpy(p + 1, v.data(), v.size());
    return true;
  };
}

// "blank" is the system-missing value, as a blank field gives.
Setter realField(std::ptrdiff_t offset, double lo, double hi) {
  return [=](core::OptionSet& o, const std::string& v) {
    double d;
    // "blank" is checked before parsing, so it is stored even when the system-missing value lies
    // outside lo..hi.
    if (v == "blank") {
      d = core::systemMissing;
    } else {
      char* end = nullptr;
      d = std::strtod(v.c_str(), &end);
      if (v.empty() || *end || d < lo || d > hi) return false;
    }
    std::memcpy(reinterpret_cast<char*>(&o) + offset, &d, sizeof d);
    return true;
  };
}

// What a field's row lets its option hold.
Setter fieldSetter(const ui::OptionField& f) {
  switch (f.editor) {
    case ui::FieldEditor::Integer:
      return integerField(f.offset, f.size, long(f.minimum), long(f.maximum));
    // A blank long integer field stands for 0.
    case ui::FieldEditor::LongInteger:
      // For a row with limits 5..100 the range becomes 0..100, so 0 is accepted as well.
      return integerField(f.offset, f.size, std::min(0L, long(f.minimum)), long(f.maximum));
    case ui::FieldEditor::Toggle: return integerField(f.offset, f.size, 0, 1);
    // A list choice is stored as a number between the row's `kind` and `last`.
    case ui::FieldEditor::List: return integerField(f.offset, f.size, f.kind, f.last);
    case ui::FieldEditor::Real: return realField(f.offset, f.minimum, f.maximum);
    case ui::FieldEditor::Text: return textField(f.offset, f.capacity());
    case ui::FieldEditor::None: break;
  }
  return nullptr;
}

const std::map<std::string, Setter>& setters() {
  // The static is initialised once, on the first call; later calls return the same map.
  static const std::map<std::string, Setter> m = [] {
    std::map<std::string, Setter> out;
    // Only rows whose home is the options record and whose offset is not negative get a setter;
    // emplace keeps the first setter given for a repeated name.
    for (const ui::OptionField& f : ui::fieldTable())
      if (f.home == ui::FieldHome::Options && f.offset >= 0) out.emplace(f.option, fieldSetter(f));
    // Options that no dialog field edits.
    using O = core::OptionSet;
// The stringized member becomes the key and sizeof gives the stored width, so the setter writes
// exactly that member's bytes.
#define INT(f, lo, hi) out.emplace(#f, integerField(offsetof(O, f), int(sizeof(O::f)), lo, hi))
    INT(cond1Variable, -1, 500);
    INT(cond1ValueVariable, -1, 500);
    INT(cond2Variable, -1, 500);
    INT(cond2ValueVariable, -1, 500);
    INT(meansAsOneway, 0, 1);
#undef INT
    return out;
  }();
  return m;
}

}  // namespace

bool applyOptionLine(core::OptionSet& o, const std::string& raw, std::string& error) {
  std::string line = trim(raw);
  // Such lines are accepted and leave the record and `error` untouched.
  if (line.empty() || line[0] == '#') return true;
  // Only the first "=" splits the line, so a value may itself contain "=".
  size_t eq = line.find('=');
  if (eq == std::string::npos) {
    error = "expected \"field = value\": " + line;
    return false;
  }
  std::string name = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
  auto it = setters().find(name);
  if (it == setters().end()) {
    error = "unknown option field \"" + name + "\"";
    return false;
  }
  if (!it->second(o, value)) {
    error = "value \"" + value + "\" does not fit field \"" + name + "\"";
    return false;
  }
  return true;
}

}  // namespace app
