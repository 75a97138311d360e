// The report browser and the text reading it stands on.
#include "ui/report_browser.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "dialog_harness.h"
#include "platform/text_file.h"
#include "report/compact_coding.h"
#include "platform/cp437.h"
#include "report/report_file.h"
#include "report/report_writer.h"

namespace {

namespace fs = std::filesystem;
using dialog_testing::Harness;

struct TempDir {
  fs::path dir;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "ordinex-browse-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

std::string numbered(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "LINE %03d", i);
  return b;
}

// A browser session on a report file of the given lines, each ended by CR LF
// (by CR alone, compressed, when compact). Records the screen, row 1 and row 24
// at every key.
struct Browse {
  TempDir tmp;
  Harness h;
  std::vector<std::string> top, last;

  Browse(const std::vector<std::string>& lines, const std::string& keys, bool compact = false,
         int width = 80)
      : h(keys) {
    auto& st = h.state();
    std::string path = (tmp.dir / "REPORT.LST").string();
    st.options.reportFileName.set(path);
    st.options.outputWidth = int16_t(width);
    st.compressedReportFile = compact;
    EXPECT_EQ(report::openReportFile(st, path), 0);
    for (const auto& l : lines) {
      std::string out = compact ? report::compressReportLine(l) + "\r" : l + "\r\n";
      std::fputs(out.c_str(), st.report.file);
    }
    st.screen.afterKeyHook = [this](int k) {
      h.screens.push_back(h.terminal.screenText());
      top.push_back(trimmed(screen::rowText(h.state().screen, 1)));
      last.push_back(trimmed(screen::rowText(h.state().screen, 24)));
      return k;
    };
  }
  ~Browse() { report::closeReportFile(h.state()); }
  static std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  void run() { ui::browseReport(h.state()); }
};

std::vector<std::string> numberedLines(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back(numbered(i));
  return v;
}

TEST(ReportBrowser, ShortReportShowsWholeFromItsFirstLine) {
  Browse b(numberedLines(5), "<Esc>");
  std::string before = b.h.row(3);
  b.run();
  ASSERT_EQ(b.h.screens.size(), 1u);
  const std::string& screenText = b.h.screens[0];
  EXPECT_EQ(b.top[0], "LINE 001");
  EXPECT_NE(screenText.find("LINE 005"), std::string::npos);
  EXPECT_NE(screenText.find(" ↑↓→← PgUp PgDn Home End"), std::string::npos);
  EXPECT_NE(screenText.find("Esc-exit "), std::string::npos);
  EXPECT_EQ(b.h.row(3), before);
  EXPECT_TRUE(b.h.state().screen.boxes.empty());
}

TEST(ReportBrowser, KeysMoveThePage) {
  // 100 lines, 24 text rows. The end page is full: the last 24 lines.
  struct Case {
    const char* keys;
    const char* top;   // first line of the page at the last key
    const char* last;  // what row 24 then shows
  } cases[] = {
      {"<Esc>", "LINE 077", "LINE 100"},
      {"<Home><Esc>", "LINE 001", "LINE 024"},
      {"<Home><PgDn><Esc>", "LINE 025", "LINE 048"},
      {"<Home><PgDn><Down><Esc>", "LINE 026", "LINE 049"},
      {"<Home><PgDn><Up><Esc>", "LINE 024", "LINE 047"},
      {"<Home><PgDn><PgDn><PgUp><Esc>", "LINE 025", "LINE 048"},
      {"<Home><Up><PgUp><Esc>", "LINE 001", "LINE 024"},
      {"<Up><Esc>", "LINE 076", "LINE 099"},
      {"<Up><Up><Down><Esc>", "LINE 076", "LINE 099"},
      {"<Up><Down><Esc>", "LINE 077", "LINE 100"},
      {"<Down><Esc>", "LINE 077", "LINE 100"},
      {"<PgDn><Esc>", "LINE 077", "LINE 100"},
      {"<Home><PgDn><PgDn><PgDn><PgDn><PgDn><Esc>", "LINE 077", "LINE 100"},
      {"<Home><End><Esc>", "LINE 077", "LINE 100"},
      {"<Home>x<Ins><Esc>", "LINE 001", "LINE 024"},  // other keys show the same page
  };
  for (const auto& c : cases) {
    Browse b(numberedLines(100), c.keys);
    b.run();
    EXPECT_EQ(b.top.back(), c.top) << c.keys;
    EXPECT_EQ(b.last.back(), c.last) << c.keys;
  }
}

TEST(ReportBrowser, EndPageIsFullOnceTheReportFillsAScreen) {
  // 24 text rows: a report one line shorter than the page shows whole with the
  // bottom row empty; from 24 lines on, the end page ends on row 24.
  struct Case {
    int lines;
    const char* keys;
    const char* top;
    const char* last;
  } cases[] = {
      {23, "<Esc>", "LINE 001", ""},
      {24, "<Esc>", "LINE 001", "LINE 024"},
      {25, "<Esc>", "LINE 002", "LINE 025"},
      {25, "<Home><PgDn><Esc>", "LINE 002", "LINE 025"},
      {48, "<Home><PgDn><Esc>", "LINE 025", "LINE 048"},
      {49, "<Home><PgDn><Esc>", "LINE 025", "LINE 048"},
      {49, "<Home><PgDn><PgDn><Esc>", "LINE 026", "LINE 049"},
  };
  for (const auto& c : cases) {
    Browse b(numberedLines(c.lines), c.keys);
    b.run();
    EXPECT_EQ(b.top.back(), c.top) << c.lines << " " << c.keys;
    EXPECT_EQ(b.last.back(), c.last) << c.lines << " " << c.keys;
  }
}

TEST(ReportBrowser, SidewaysStopsAtTheReportWidth) {
  std::string wide;
  for (int i = 0; i < 90; ++i) wide += char('A' + i % 26);
  struct Case {
    const char* keys;
    size_t firstColumn;
  } cases[] = {
      {"<Right><Right><Esc>", 7},
      {"<Right><Right><Right><Right><Right><Right><Right><Esc>", 16},  // 16 + 75 > 90
      {"<Ctrl-Right><Esc>", 15},
      {"<Right><Right><Left><Left><Left><Esc>", 1},
      {"<Ctrl-Right><Ctrl-Left><Esc>", 1},
      {"<Right><End><Esc>", 1},
  };
  for (const auto& c : cases) {
    Browse b({wide}, c.keys, false, 90);
    b.run();
    EXPECT_EQ(b.top.back(), wide.substr(c.firstColumn - 1, 79)) << c.keys;
  }
}

TEST(ReportBrowser, CompactReportLinesAreExpanded) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 40; ++i)
    lines.push_back(numbered(i) + "      0.000  " + std::string(30, '-'));
  Browse b(lines, "<Home><Esc>", true);
  b.run();
  EXPECT_EQ(b.top[0], lines[16]);  // the end page: the last 24 lines
  EXPECT_EQ(b.last[0], lines[39]);
  EXPECT_EQ(b.top[1], lines[0]);
}

// Lines written by the report writer, holding every line-drawing and block
// character of the code page, an accented letter and a form feed: the file is
// UTF-8 with the box characters as Unicode, and the browser shows each row as
// the report window showed it.
TEST(ReportBrowser, ShowsTheUtf8FileAsTheWindowShowedIt) {
  std::vector<std::string> lines;
  // 0xB0 and 0xB2 are the layout codes of blanks and hyphens: in a report
  // line they never stand for themselves.
  std::string boxes = "\xB1";
  for (int c = 0xB3; c <= 0xDF; ++c) boxes += char(c);
  lines.push_back(boxes);
  lines.push_back("\xDA\xC4\xC4\xC2\xC4\xC4\xBF  Gr\x94\xE1" "e \x84 \xF9 \xFE");
  lines.push_back("\xB3 1 \xB3 2 \xB3");
  lines.push_back("\xC0\xC4\xC4\xC1\xC4\xC4\xD9");
  lines.push_back("\f");
  Browse b({}, "<Home><Esc>");
  auto& st = b.h.state();
  st.options.outputToDisk = 1;
  st.screen.windowTop = 2;
  st.screen.windowBottom = 24;
  st.screen.cursorX = 1;
  st.screen.cursorY = 2;
  for (const auto& l : lines) report::writeReportLine(st, l);
  std::vector<std::string> window;
  for (int r = 2; r < 2 + int(lines.size()); ++r) window.push_back(b.h.row(r).substr(0, 79));

  const std::string file = dialog_testing::readText(st.options.reportFileName.str());
  EXPECT_TRUE(platform::isUtf8(file));
  EXPECT_EQ(file.find('\r'), std::string::npos);
  for (const char* box : {"│", "─", "┌", "┐", "└", "┘", "┬", "┴", "╬", "█", "▒", "▄", "∙", "■"})
    EXPECT_NE(file.find(box), std::string::npos) << box;

  std::vector<std::string> shown;  // rows 1..5 at the last key
  st.screen.afterKeyHook = [&](int k) {
    shown.clear();
    for (int r = 1; r <= int(lines.size()); ++r)
      shown.push_back(screen::rowText(st.screen, r).substr(0, 79));
    return k;
  };
  b.run();
  EXPECT_EQ(shown, window);
}

TEST(ReportBrowser, NothingWrittenYetShowsNothing) {
  Browse b({}, "");  // no key: reading one would end the test with an exception
  EXPECT_NO_THROW(b.run());
  EXPECT_TRUE(b.h.screens.empty());
  core::ProgramState noFile;
  EXPECT_NO_THROW(ui::browseReport(noFile));
}

TEST(ReportBrowser, LaterLinesFollowTheEarlierOnes) {
  Browse b(numberedLines(3), "<Home><Esc>");
  b.run();
  auto& st = b.h.state();
  std::fputs("AFTER\r\n", st.report.file);
  std::fflush(st.report.file);
  std::string text = dialog_testing::readText(st.options.reportFileName.str());
  EXPECT_EQ(text, "LINE 001\r\nLINE 002\r\nLINE 003\r\nAFTER\r\n");
}

TEST(TextReader, LinesEndAtLfCrLfOrCrAndBackUpOverThem) {
  TempDir tmp;
  std::string path = (tmp.dir / "t.txt").string();
  std::ofstream(path, std::ios::binary) << "one\r\ntwo\nthree\rfour\r\n\r\nsix";
  platform::TextReader t;
  t.buffer.resize(3);  // small blocks, so lines and line ends cross them
  ASSERT_EQ(platform::openText(t, path), 0);
  std::vector<std::string> got;
  std::vector<long> starts;
  std::string line;
  while (starts.push_back(platform::filePosition(t)), platform::readTextLine(t, line))
    got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "three", "four", "", "six"}));
  // From the start of a line, back n lines lands on the start of the line n above.
  struct Case {
    int from, back, to;
  } cases[] = {{5, 1, 4}, {5, 2, 3}, {4, 2, 2}, {3, 3, 0}, {2, 9, 0}, {4, 0, 4}, {6, 1, 5}};
  for (const auto& c : cases) {
    platform::seekText(t, starts[size_t(c.from)]);
    platform::backLines(t, c.back);
    EXPECT_EQ(platform::filePosition(t), starts[size_t(c.to)]) << c.from << " " << c.back;
  }
  platform::closeText(t);
  EXPECT_NE(platform::openText(t, (tmp.dir / "none").string()), 0);
}

}  // namespace
