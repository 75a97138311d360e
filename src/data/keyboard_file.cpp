/*
 * Builds the text saved for typed keyboard data and counts its rows. keyboardFileText writes a
 * header of two names, then one line for each row that has a value. It uses valueText so that each
 * number reads back exactly.
 */
#include "data/keyboard_file.h"

#include <cctype>
#include <charconv>

#include "data/number_text.h"
#include "report/number_format.h"
#include "report/text_ops.h"

namespace data {

namespace {

constexpr int valueWidth = 8, valueDecimals = 4;

// A value in 8 columns with 4 decimals when that text reads back as the same
// number; otherwise the shortest text that does (more decimals, or a power of
// ten), right-justified in the 8 columns when it fits.
std::string valueText(double x) {
  // The fixed text is kept only when it is exactly 8 characters with 4 digits after the point and
  // parses back equal to x. 2.5 gives "  2.5000"; 0.123456 loses digits, so it falls through to
  // to_chars.
  const std::string fixed = report::formatNumber(x, valueWidth, valueDecimals, true);
  double back = 0;
  const size_t point = fixed.find('.');
  if (int(fixed.size()) == valueWidth && point != std::string::npos &&
      int(fixed.size() - point) == valueDecimals + 1 &&
      parseNumber(report::trimBlanks(fixed), back) && back == x)
    return fixed;
  char buffer[32];
  // to_chars with no format gives the shortest text that reads back as the same double, and the
  // capitals turn "e" into "E".
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  std::string shortest(buffer, end);
  for (char& c : shortest) c = char(std::toupper(static_cast<unsigned char>(c)));
  return report::padLeft(shortest, valueWidth);
}

}  // namespace

int countCompleteRows(const core::KeyboardData& keyboard) {
  int n = 0;
  for (int r = 1; r <= core::keyboardRows; ++r)
    if (keyboard.rows[size_t(r)][0] != core::systemMissing &&
        keyboard.rows[size_t(r)][1] != core::systemMissing)
      ++n;
  return n;
}

bool hasTypedValues(const core::KeyboardData& keyboard) {
  for (int r = 1; r <= core::keyboardRows; ++r)
    if (keyboard.rows[size_t(r)][0] != core::systemMissing ||
        keyboard.rows[size_t(r)][1] != core::systemMissing)
      return true;
  return false;
}

std::string keyboardFileText(const std::string& firstName, const std::string& secondName,
                             const core::KeyboardData& keyboard) {
  std::string text =
      report::padLeft(firstName, valueWidth) + " " + report::padLeft(secondName, valueWidth) + "\r\n";
  for (int r = 1; r <= core::keyboardRows; ++r) {
    const double a = keyboard.rows[size_t(r)][0], b = keyboard.rows[size_t(r)][1];
    // A row with neither value is left out, so row numbers are not kept in the file.
    if (a == core::systemMissing && b == core::systemMissing) continue;
    text += (a == core::systemMissing ? report::padLeft(".", valueWidth) : valueText(a)) + " ";
    // A missing second value leaves nothing after the space.
    if (b != core::systemMissing) text += valueText(b);
    text += "\r\n";
  }
  return text;
}

// Accepts capitals only; lowercase letters are refused.
bool isKeyboardNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#' ||
         c == '@' || c == '.';
}

}  // namespace data
