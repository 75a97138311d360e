// The menu bar on entry and on leaving: the given position, pull-down frames and the
// rows that restoreMenuScreen puts back.
#include <gtest/gtest.h>

#include "platform/script_terminal.h"
#include "screen/screen.h"
#include "ui/menu_bar.h"

namespace {

std::deque<platform::ScriptToken> keys(const std::string& script) {
  std::deque<platform::ScriptToken> t;
  std::string error;
  EXPECT_TRUE(platform::parseKeyScript(script, t, error)) << error;
  return t;
}

}  // namespace

TEST(MenuBarReview, GivenPositionSeedsOnlyItsMenu) {
  struct Case {
    int menu, item;
    const char* keys;
    int wantMenu, wantItem;
  };
  for (Case c : {Case{3, 3, "<Enter><Enter>", 3, 3},       // reopens at the item last chosen
                 Case{3, 3, "<Right><Down><Enter>", 4, 1},  // other menus start at item 1
                 Case{3, 3, "<Down><Left><Right><Enter>", 3, 3},
                 Case{2, 9, "<Down><Enter>", 2, 1}}) {  // out of range: the first item
    platform::ScriptTerminal term(keys(c.keys), "");
    core::ProgramState st;
    screen::initScreen(st.screen, &term, false);
    ui::buildMenuEntries(st);
    int menu = c.menu, item = c.item;
    ui::selectMenuItem(st, menu, item);
    EXPECT_EQ(menu, c.wantMenu) << c.keys;
    EXPECT_EQ(item, c.wantItem) << c.keys;
  }
}

TEST(MenuBarReview, PulldownFrameInTheHotColourAndRestoreKeepsRowsBelow25) {
  platform::ScriptTerminal term(keys("V<Enter>"), "", 50);
  core::ProgramState st;
  screen::initScreen(st.screen, &term, false);
  screen::setLinesMode(st.screen);
  ASSERT_EQ(st.screen.lines, 50);
  ui::buildMenuEntries(st);
  int menu = 1, item = 0;
  ui::selectMenuItem(st, menu, item);
  const auto& c = st.screen.colours;
  // Variables pulls down at column 12: frame corner, then a side on row 3.
  EXPECT_EQ(screen::cellAt(st.screen, 12, 2).ch, 218);
  EXPECT_EQ(screen::cellAt(st.screen, 12, 2).attr, screen::attr(c.menuHotFg, c.menuBg));
  EXPECT_EQ(screen::cellAt(st.screen, 30, 3).ch, 179);
  EXPECT_EQ(screen::cellAt(st.screen, 30, 3).attr, screen::attr(c.menuHotFg, c.menuBg));
  // Output below row 25 since the menu was entered is left alone.
  screen::writeString(st.screen, 1, 30, 0x1F, "row thirty");
  ui::restoreMenuScreen(st);
  EXPECT_EQ(screen::cellAt(st.screen, 12, 2).ch, ' ');
  EXPECT_EQ(screen::rowText(st.screen, 30).substr(0, 10), "row thirty");
}
