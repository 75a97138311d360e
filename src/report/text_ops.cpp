/*
 * Blank-padding, centring, trimming and case helpers on byte strings, each returning a new string.
 * Padding and centring return s unchanged when it is already at least w long, and replicate clamps
 * its count to 0..255.
 */
#include "report/text_ops.h"

namespace report {

std::string padRight(const std::string& s, int w) {
  if (int(s.size()) >= w) return s;
  return s + std::string(size_t(w) - s.size(), ' ');
}

std::string padLeft(const std::string& s, int w) {
  if (int(s.size()) >= w) return s;
  return std::string(size_t(w) - s.size(), ' ') + s;
}

std::string centerText(const std::string& s, int w) {
  if (int(s.size()) >= w) return s;
  size_t blanks = size_t(w) - s.size();
  // Centring 3 characters in 8 leaves 5 blanks: 2 on the left, 3 on the right.
  return std::string(blanks / 2, ' ') + s + std::string(blanks - blanks / 2, ' ');
}

std::string replicate(char c, int n) {
  if (n < 0) n = 0;
  if (n > 255) n = 255;
  return std::string(size_t(n), c);
}

std::string trimBlanks(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

std::string toUpperAscii(const std::string& s) {
  std::string t = s;
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return t;
}

}  // namespace report
