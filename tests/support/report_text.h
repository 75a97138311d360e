// A report file's bytes read back as the program's own text, so expectations
// are written as the program composes its lines: code page 437, lines ended
// by CR LF. The file itself is UTF-8 with LF line ends; the report file
// destination's tests check those bytes.
#pragma once
#include <string>

#include "platform/cp437.h"

namespace testing_support {

inline std::string programReportText(const std::string& fileBytes) {
  std::string text;
  text.reserve(fileBytes.size() + fileBytes.size() / 16);
  for (char c : fileBytes) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return platform::fromHostText(text);
}

}  // namespace testing_support
