#include "ui/report_browser.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"
#include "platform/text_file.h"
#include "report/compact_coding.h"
#include "report/io_errors.h"
#include "report/text_ops.h"
#include "screen/screen.h"

namespace ui {

using screen::attr;
namespace key = screen::key;
namespace colour = screen::colour;

namespace {

struct Browser {
  platform::TextReader file;
  int rows = 24;       // text rows: the screen's last row - 1
  int offset = 1;      // first column shown
  int backUp = 0;      // lines to back up before the next page
  bool atEnd = false;  // the last page shown reached the end of the file
  long end = 0;        // the report file's end when the browser opened
  bool compact = false;
};

// Shows a page from the current position. A page that runs out of lines is
// shown again from a full page's worth of lines above the end, so the last page
// is as full as every other one (or, in a short report, starts at its first line).
void showPage(core::ProgramState& st, Browser& b) {
  auto& s = st.screen;
  uint8_t textAttr = attr(colour::White, colour::Blue);
  for (int attempt = 0; attempt < 2; ++attempt) {
    b.atEnd = false;
    int row = 1;
    std::string line;
    for (; row <= b.rows; ++row) {
      if (!platform::readTextLine(b.file, line)) {
        b.atEnd = true;
        break;
      }
      // A compact file holds the program's own bytes; a plain one is UTF-8.
      line = b.compact ? report::expandReportLine(line, report::reportAlphabetA,
                                                  report::reportAlphabetB)
                       : platform::fromHostText(line);
      size_t from = size_t(b.offset - 1);
      std::string shown = from < line.size() ? line.substr(from, 79) : "";
      screen::writeString(s, 1, row, textAttr, report::padRight(shown, 80));
    }
    for (int r = row; r <= b.rows; ++r)
      screen::writeString(s, 1, r, textAttr, std::string(80, ' '));
    if (!b.atEnd || attempt == 1) break;
    platform::backLines(b.file, b.rows);
  }
}

std::string reportFilePath(const core::ProgramState& st) {
  // Through the open descriptor, so a change of the current directory since
  // the file was created does not matter.
  std::string viaDescriptor = "/proc/self/fd/" + std::to_string(fileno(st.report.file));
  if (std::FILE* probe = std::fopen(viaDescriptor.c_str(), "rb")) {
    std::fclose(probe);
    return viaDescriptor;
  }
  return platform::toHostText(st.options.reportFileName.str());
}

}  // namespace

void browseReport(core::ProgramState& st) {
  auto& s = st.screen;
  if (!st.report.file || st.report.fileIsStdout) return;
  std::fflush(st.report.file);
  Browser b;
  b.end = std::ftell(st.report.file);
  if (b.end <= 0) return;
  int err = platform::openText(b.file, reportFilePath(st));
  if (err != 0) {
    report::checkIo(st, report::ioCodeFromErrno(err));
    return;
  }
  b.file.limit = b.end;
  b.rows = s.lines - 1;
  b.compact = st.compressedReportFile;
  const int fromEnd = std::max(0, b.rows - (b.compact ? 12 : 3));
  const int width = st.options.outputWidth;
  core::CursorShape shape = s.cursorShape;

  screen::openBox(s, 1, 1, 80, s.lines, colour::Yellow, colour::Blue, 0);
  screen::cursorHidden(s);
  uint8_t legend = attr(colour::Yellow, colour::Blue);
  screen::writeString(s, 1, s.lines, legend,
                      report::padRight(" \x18\x19\x1A\x1B PgUp PgDn Home End", 71) + "Esc");
  screen::writeString(s, 75, s.lines, legend, "-exit ");

  platform::seekText(b.file, b.end);
  b.backUp = fromEnd;
  while (true) {
    if (b.backUp > 0) platform::backLines(b.file, b.backUp);
    showPage(st, b);
    b.backUp = b.atEnd ? b.rows - 1 : b.rows;
    int k = screen::readKey(s);
    if (k == key::Escape) break;
    switch (k) {
      case key::Home:
        platform::seekText(b.file, 0);
        b.backUp = 0;
        b.offset = 1;
        break;
      case key::End:
        platform::seekText(b.file, b.end);
        b.backUp = fromEnd;
        b.offset = 1;
        break;
      case key::Up: b.backUp = b.atEnd ? b.rows : b.rows + 1; break;
      case key::Down: b.backUp = b.rows - 1; break;
      case key::PgUp: b.backUp = 2 * b.rows; break;
      case key::PgDn: b.backUp = 0; break;
      case key::Left: b.offset = std::max(1, b.offset - 3); break;
      case key::Right:
        if (b.offset + 75 < width) b.offset += 3;
        break;
      case key::CtrlRight: b.offset = std::max(1, width - 75); break;
      case key::CtrlLeft: b.offset = 1; break;
      default: break;
    }
  }
  platform::closeText(b.file);
  screen::closeBox(s);
  s.cursorShape = shape;
}

}  // namespace ui
