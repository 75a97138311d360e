// Cells, frames, the window stack and key coding.
#include <gtest/gtest.h>

#include "platform/script_terminal.h"
#include "screen/screen.h"

namespace {

// Tests the 80-column cell grid directly, with no terminal attached, except where a scripted
// terminal supplies its height or its keys. The tests cover clipping at column 80, boxes that save
// and restore the cells and cursor beneath them in stack order, moving and blanking rectangles,
// whole-screen pages, choosing the line count from the terminal, and the coding of keys.
core::ScreenState freshScreen() {
  core::ScreenState s;
  screen::initScreen(s, nullptr, false);
  return s;
}

}  // namespace

TEST(Screen, WriteStringStopsAtColumn80) {
  auto s = freshScreen();
  screen::writeString(s, 75, 3, 0x1F, "ABCDEFGHIJ");
  EXPECT_EQ(screen::rowText(s, 3).substr(74), "ABCDEF");
  EXPECT_EQ(screen::cellAt(s, 80, 3).attr, 0x1F);
  EXPECT_EQ(screen::rowText(s, 4), std::string(80, ' '));  // nothing wrapped
}

TEST(Screen, NestedBoxesCloseBackToTheSameScreen) {
  auto s = freshScreen();
  // Each row gets its own letter and attribute, so any cell put back from the wrong place changes
  // the comparison.
  for (int r = 1; r <= 25; ++r) screen::writeString(s, 1, r, uint8_t(r), std::string(80, char('a' + r % 26)));
  screen::gotoCell(s, 7, 9);
  auto before = s.cells;
  // The two boxes overlap, so closing them in stack order is what restores the cells beneath both.
  // Frame 2 gives the double-line corner checked below, and frame 1 the single-line one.
  screen::openBox(s, 10, 5, 40, 15, 15, 0, 2);
  screen::gotoCell(s, 20, 10);
  screen::openBox(s, 30, 12, 70, 20, 0, 7, 1);
  EXPECT_EQ(screen::cellAt(s, 30, 12).ch, 218);  // single-line corner
  EXPECT_EQ(screen::cellAt(s, 10, 5).ch, 201);   // double-line corner
  screen::closeBox(s);
  // Closing the inner box brings back the cursor as it was when that box opened, at (20, 10).
  EXPECT_EQ(s.cursorX, 20);
  screen::closeBox(s);
  EXPECT_EQ(s.cells, before);
  EXPECT_EQ(s.cursorX, 7);
  EXPECT_EQ(s.cursorY, 9);
  screen::closeBox(s);  // empty stack: nothing happens
  EXPECT_EQ(s.cells, before);
}

TEST(Screen, Replicate80) {
  // A count of 81 comes back as a single character, not as 80 of them.
  EXPECT_EQ(screen::replicate80(' ', 81), " ");
  EXPECT_EQ(screen::replicate80('-', 80), std::string(80, '-'));
  EXPECT_EQ(screen::replicate80('x', 0), "");
}

TEST(Screen, MoveRectBlanksTheSource) {
  auto s = freshScreen();
  screen::writeString(s, 1, 1, 7, "AB");
  screen::writeString(s, 1, 2, 7, "CD");
  // The 2×2 block at column 1, row 1 lands with its corner at column 5, row 5, which is offset 4
  // in rowText.
  screen::moveRect(s, 1, 1, 2, 2, 5, 5);
  EXPECT_EQ(screen::rowText(s, 1).substr(0, 2), "  ");
  EXPECT_EQ(screen::rowText(s, 5).substr(4, 2), "AB");
  EXPECT_EQ(screen::rowText(s, 6).substr(4, 2), "CD");
}

TEST(Screen, PagesKeepWholeScreens) {
  auto s = freshScreen();
  screen::writeString(s, 1, 1, 7, "saved");
  screen::savePage(s, 3);
  screen::clearArea(s, 1, 1, 80, 25, 7, 0);
  // Columns 1..5 of row 1 of page 3 are put at column 11 of row 20, hence substr(10, 5).
  screen::restoreFromPage(s, 3, 1, 1, 5, 1, 11, 20);
  EXPECT_EQ(screen::rowText(s, 20).substr(10, 5), "saved");
}

TEST(Screen, LinesModeFollowsTheTerminalAndNeverMonochrome) {
  // The cases give the rule: 50 lines when the terminal has at least that many, otherwise 43 when
  // it has at least that many, otherwise 25. A monochrome screen stays at 25 even with 60 lines.
  for (auto [have, mono, want] : {std::tuple{60, false, 50}, {45, false, 43}, {30, false, 25},
                                  {60, true, 25}}) {
    platform::ScriptTerminal term({}, "", have);
    core::ScreenState s;
    screen::initScreen(s, &term, mono);
    screen::setLinesMode(s);
    EXPECT_EQ(s.lines, want) << have << " lines, mono " << mono;
    EXPECT_EQ(s.cells.size(), size_t(want) * 80);
    screen::restoreTextMode(s);
    EXPECT_EQ(s.lines, 25);
  }
}

TEST(Screen, ReadKeyCodesExtendedKeysAndRunsTheAfterKeyHook) {
  std::deque<platform::ScriptToken> tokens;
  std::string error;
  ASSERT_TRUE(platform::parseKeyScript("a<F1><F10><Shift-Tab><Shift-F3><Ctrl-Right><Del>b", tokens, error));
  platform::ScriptTerminal term(tokens, "");
  core::ScreenState s;
  screen::initScreen(s, &term, false);
  // Each extended key comes back as one code above 127, in the script's order.
  for (int want : {int('a'), 187, 196, 143, 214, 244, 211}) EXPECT_EQ(screen::readKey(s), want);
  // The hook may replace the key that readKey returns.
  s.afterKeyHook = [](int k) { return k == 'b' ? 'B' : k; };
  EXPECT_EQ(screen::readKey(s), 'B');
  // Once the script has no keys left, readKey throws instead of waiting.
  EXPECT_THROW(screen::readKey(s), platform::InputEnded);
}
