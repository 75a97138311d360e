#include "report/compact_coding.h"

namespace report {

namespace {
// Code k (1..8) stands for runChars[k - 1].
const std::string& runChars = compactRunChars;
}  // namespace

std::string compressReportLine(const std::string& line) {
  std::string out;
  out.reserve(line.size());
  const size_t n = line.size();
  size_t i = 0;  // 0-based
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(line[i]);
    size_t run = runChars.find(char(b));
    // A run needs three copies and at least one more byte after them.
    if (run != std::string::npos && i + 3 < n && line[i + 1] == line[i] &&
        line[i + 2] == line[i]) {
      size_t k = 0;
      // Runs stop at 200 so the count byte (k + 32) is never a line end, which
      // would split the compact line in the file.
      while (i + k < n && line[i + k] == line[i] && k < 200) ++k;
      out += char(run + 1);
      out += char((k + 32) % 256);
      i += k;
    } else if (b >= 10 && b <= 122) {
      size_t pa = reportAlphabetA.find(char(b));
      size_t pb = i + 1 < n ? reportAlphabetB.find(line[i + 1]) : std::string::npos;
      if (pa != std::string::npos && pb != std::string::npos) {
        out += char(110 + 12 * (pa + 1) + (pb + 1));
        i += 2;
      } else {
        if (b != 10) out += char(b);
        ++i;
      }
    } else {
      out += '\0';
      out += char(b);
      ++i;
    }
  }
  return out;
}

std::string expandReportLine(const std::string& line, const std::string& a, const std::string& b) {
  std::string out;
  const size_t n = line.size();
  const size_t lb = b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c >= 1 && c <= 8) {
      if (i + 1 >= n) break;
      int count = (static_cast<unsigned char>(line[++i]) + 256 - 32) % 256;
      out.append(size_t(count), runChars[c - 1]);
    } else if (c == 0) {
      if (i + 1 >= n) break;
      out += line[++i];
    } else if (c >= 123) {
      // A byte outside the alphabets comes only from a damaged file: skip it.
      if (lb == 0) continue;
      size_t ia = (c - 123) / lb, ib = (c - 123) % lb;
      if (ia < a.size()) {
        out += a[ia];
        out += b[ib];
      }
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace report
