#include "data/keyboard_file.h"

#include <algorithm>
#include <cmath>

#include "report/number_format.h"
#include "report/text_ops.h"

namespace data {

namespace {

// A value with 4 decimals in at least 8 columns: wider where its integer part
// needs it, so nothing typed is lost to a floating-point form on the way back.
std::string fixedValue(const core::ProgramState& st, double x) {
  const double magnitude = std::fabs(x);
  const int integerDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
  const int width = std::max(8, integerDigits + 6 + (x < 0 ? 1 : 0));
  return report::formatNumber(st, x, width, 4);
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

std::string keyboardFileText(const core::ProgramState& st, const std::string& firstName,
                             const std::string& secondName, const core::KeyboardData& keyboard) {
  std::string text = report::padLeft(firstName, 8) + " " + report::padLeft(secondName, 8) + "\r\n";
  for (int r = 1; r <= core::keyboardRows; ++r) {
    const double a = keyboard.rows[size_t(r)][0], b = keyboard.rows[size_t(r)][1];
    if (a == core::systemMissing && b == core::systemMissing) continue;
    text += a == core::systemMissing ? report::padLeft(".", 8) + " " : fixedValue(st, a) + " ";
    if (b != core::systemMissing) text += fixedValue(st, b);
    text += "\r\n";
  }
  return text;
}

}  // namespace data
