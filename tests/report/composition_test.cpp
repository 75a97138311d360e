#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "platform/script_terminal.h"
#include "report/report_writer.h"
#include "screen/screen.h"

namespace {

const char B0 = char(0xB0), B1 = char(0xB1), B2 = char(0xB2);

std::string expanded(std::string s) {
  report::expandLayoutCodes(s);
  return s;
}

TEST(LayoutCodes, Expansion) {
  using std::string;
  EXPECT_EQ(expanded(string("a") + B0 + ";b"), "a" + string(11, ' ') + "b");
  EXPECT_EQ(expanded(string(1, B0) + "0x"), "x");
  EXPECT_EQ(expanded(string(1, B2) + "5"), "-----");
  EXPECT_EQ(expanded(B0 + string("2|") + B2 + "3|" + B0 + "1"), "  |---| ");
  // Blank codes go first: the hyphen code then counts the blank that its
  // neighbour left behind (32 - 48 = 240 hyphens), then the cut at 255 applies.
  EXPECT_EQ(expanded("x" + string(1, B2) + B0 + "3"), "x" + string(240, '-') + "  ");
  // the line is cut at 255
  std::string longLine = expanded(string(1, B0) + "~" + B0 + "~" + B0 + "~" + B0 + "~x");
  EXPECT_EQ(longLine, string(255, ' '));
  // a code byte at the very end stands for nothing; a code as its own count is 128
  EXPECT_EQ(expanded(string("ab") + B0), "ab");
  EXPECT_EQ(expanded(string(2, B0)), string(128, ' '));
}

TEST(PlainAscii, Table) {
  const std::pair<unsigned char, char> cases[] = {
      {'A', 'A'},  {0x7F, 0x7F}, {0x80, 'C'}, {0x81, 'u'}, {0x8E, 'A'}, {0x90, 'E'}, {0x91, ' '},
      {0x99, 'O'}, {0x9A, 'U'},  {0x9B, ' '}, {0xA4, 'n'}, {0xA5, 'N'}, {0xA6, ' '}, {0xAE, '"'},
      {0xAF, '"'}, {0xB0, ' '},  {0xB3, '|'}, {0xB4, '+'}, {0xBA, '|'}, {0xC4, '-'}, {0xCD, '-'},
      {0xC5, '+'}, {0xDA, '+'},  {0xDB, 'x'}, {0xDC, 'x'}, {0xDD, '#'}, {0xDF, '#'}, {0xE3, ' '},
      {0xF3, '!'}, {0xF6, '/'},  {0xF9, '.'}, {0xFA, ' '}, {0xFF, ' '},
  };
  for (auto [from, to] : cases) EXPECT_EQ(report::plainAscii(from), to) << int(from);
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  report::toPlainAscii(all);
  for (int b = 0; b < 256; ++b) EXPECT_LT((unsigned char)all[b], 128) << b;
}

TEST(WriteAt, PositioningCodes) {
  auto st = std::make_unique<core::ProgramState>();
  platform::ScriptTerminal term({}, "", 25);
  screen::initScreen(st->screen, &term, false);
  st->report.windowTextAttr = 0x4E;
  // next row at start + 2; move right 3; next row one left of the start
  report::writeAt(*st, 10, 5,
                  std::string("ab") + B0 + "2cd" + B1 + "3e" + B0 + "/f" + B1 + "0g");
  EXPECT_EQ(screen::rowText(st->screen, 5).substr(9, 2), "ab");
  EXPECT_EQ(screen::rowText(st->screen, 6).substr(9, 8), "  cd   e");
  EXPECT_EQ(screen::rowText(st->screen, 7).substr(8, 2), "fg");
  EXPECT_EQ(screen::cellAt(st->screen, 17, 6).attr, 0x4E);
  EXPECT_EQ(screen::cellAt(st->screen, 14, 6).ch, ' ');  // moved over, not written
  EXPECT_EQ(screen::cellAt(st->screen, 14, 6).attr, 0x07);
}

}  // namespace
