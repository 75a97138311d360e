#include "report/report_writer.h"

#include "report/destinations.h"
#include "report/indicator.h"
#include "screen/screen.h"

namespace report {

namespace {

// Replaces every code byte + count by the count of fill characters, first
// occurrence first, keeping the line within 255.
void expandCode(std::string& line, char code, char fill) {
  for (size_t p = line.find(code); p != std::string::npos; p = line.find(code, p)) {
    int n = 0;
    // The count is the next byte minus 48, modulo 256: '3' gives 3, and a byte below '0' wraps to
    // 208..255. A code at the very end of the line counts 0 and is only removed.
    if (p + 1 < line.size()) n = (static_cast<unsigned char>(line[p + 1]) + 256 - 48) % 256;
    line.erase(p, p + 1 < line.size() ? 2 : 1);
    line.insert(p, size_t(n), fill);
    if (line.size() > maxLineLength) line.resize(maxLineLength);
    // Searching resumes after the inserted fill; when the cut at 255 leaves p past the end, find
    // returns npos and the loop stops.
    p += size_t(n);
  }
}

std::string compose(const core::ProgramState& st, const std::string& text) {
  std::string line = text.size() > maxLineLength ? text.substr(0, maxLineLength) : text;
  expandLayoutCodes(line);
  if (!st.options.extendedAscii) toPlainAscii(line);
  return line;
}

// Bytes 0x80..0xFF in order; '_' stands for a blank.
const char plainTable[] =
    "CueaaaaceeeiiiAA"
    "E__ooouuyOU_____"
    "aiounN________\"\""
    "___|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++xx###"
    "________________"
    "___!__/__.______";

}  // namespace

std::string codedBlanks(int n) { return std::string(1, blanksCode) + char(48 + (n & 255)); }
std::string codedHyphens(int n) { return std::string(1, hyphensCode) + char(48 + (n & 255)); }

void expandLayoutCodes(std::string& line) {
  expandCode(line, blanksCode, ' ');
  expandCode(line, hyphensCode, '-');
}

char plainAscii(unsigned char c) {
  if (c < 128) return char(c);
  char t = plainTable[c - 128];
  return t == '_' ? ' ' : t;
}

void toPlainAscii(std::string& line) {
  for (char& c : line) c = plainAscii(static_cast<unsigned char>(c));
}

void writeReport(core::ProgramState& st, const std::string& text) {
  std::string line = compose(st, text);
  sendToScreen(st, line, false);
  sendToFile(st, line);
  sendToPrinter(st, line);
}

void writeReportLine(core::ProgramState& st, const std::string& text) {
  std::string line = compose(st, text);
  sendToScreen(st, line, true);
  // The line end always follows, even after a full 255-character line.
  line += "\r\n";
  sendToFile(st, line);
  sendToPrinter(st, line);
}

void reportEnd(core::ProgramState& st) {
  showIndicator(st, "", st.screen.colours.statusAttr);
  if (st.options.printerFormFeed) {
    writeReportLine(st, "\f");
  } else {
    int w = st.options.outputWidth;
    writeReportLine(st, replicate('-', w));
  }
}

void writeAt(core::ProgramState& st, int column, int row, const std::string& text) {
  int col = column;
  for (size_t i = 0; i < text.size(); ++i) {
    char b = text[i];
    if (b == blanksCode || b == moveCode) {
      // The byte after a code is read as (c - 48); with the blanks code, '4' moves to the next row
      // at column start + 4.
      int n = i + 1 < text.size() ? static_cast<unsigned char>(text[++i]) - 48 : 0;
      if (b == blanksCode) {
        ++row;
        col = column + n;
      } else {
        col += n;
      }
      continue;
    }
    screen::writeString(st.screen, col, row, st.report.windowTextAttr, std::string(1, b));
    ++col;
  }
}

}  // namespace report
