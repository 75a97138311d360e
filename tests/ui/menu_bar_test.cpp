// The menu bar: layout, hot letters, keys, the hot-key hook, and the screen it
// leaves behind.
#include <gtest/gtest.h>

#include "platform/script_terminal.h"
#include "screen/screen.h"
#include "ui/menu_bar.h"

namespace {

struct Bar {
  platform::ScriptTerminal term;
  core::ProgramState st;
  std::vector<std::tuple<int, int, int>> hookCalls;

  explicit Bar(const std::string& keys) : term(tokens(keys), "") {
    screen::initScreen(st.screen, &term, false);
    ui::buildMenuEntries(st);
    st.hotKeyHook = [this](int k, int m, int i) { hookCalls.emplace_back(k, m, i); };
  }
  static std::deque<platform::ScriptToken> tokens(const std::string& keys) {
    std::deque<platform::ScriptToken> t;
    std::string error;
    EXPECT_TRUE(platform::parseKeyScript(keys, t, error)) << error;
    return t;
  }
  std::pair<int, int> choose(int menu = 1, int item = 0) {
    ui::selectMenuItem(st, menu, item);
    return {menu, item};
  }
};

}  // namespace

TEST(MenuBar, FiveMenusAtTheirColumnsWithHotLetters) {
  core::ProgramState st;
  ui::buildMenuEntries(st);
  auto menus = ui::parseMenus(st.ui.menu.entries);
  ASSERT_EQ(menus.size(), 5u);  // the sixth stands after the terminator
  std::vector<int> cols;
  for (auto& m : menus) cols.push_back(m.column);
  EXPECT_EQ(cols, (std::vector<int>{5, 12, 24, 35, 45}));
  std::string npar;
  for (auto& i : menus[4].items) npar += ui::hotLetter(i);
  EXPECT_EQ(npar, "MWSKORDN");
  EXPECT_EQ(menus[4].longest, 20);
}

struct Pick {
  const char* keys;
  int menu, item;
};

class MenuChoice : public ::testing::TestWithParam<Pick> {};

TEST_P(MenuChoice, ReturnsTheChosenItem) {
  Bar bar(GetParam().keys);
  auto [m, i] = bar.choose();
  EXPECT_EQ(m, GetParam().menu);
  EXPECT_EQ(i, GetParam().item);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuChoice,
    ::testing::Values(Pick{"QFQ", 1, 5},                  // Q on the bar does nothing
                      Pick{"NO", 5, 5}, Pick{"Nr", 5, 6},  // capitals inside words
                      Pick{"<Enter><Enter>", 1, 1},        // Enter pulls down, then chooses
                      Pick{"<Down><Up><Enter>", 1, 5},     // Up wraps to the last item
                      Pick{"<Left><Down><End><Enter>", 5, 8},
                      Pick{"N<Right><Enter>", 1, 1},       // Npar wraps to File, pulled down
                      Pick{"<End><Home><Right><Enter><Down><Enter>", 2, 2},
                      Pick{"D<Down><Esc><Esc><Enter><Enter>", 3, 2}));  // remembered item

TEST(MenuBar, HookSeesEveryKeyWithMenuAndItem) {
  Bar bar("<F1>F<Down><F1>Q");
  bar.choose();
  ASSERT_EQ(bar.hookCalls.size(), 5u);
  EXPECT_EQ(bar.hookCalls[0], std::make_tuple(187, 1, 0));
  EXPECT_EQ(bar.hookCalls[3], std::make_tuple(187, 1, 2));
}

TEST(MenuBar, HighlightAndHotLetterColours) {
  Bar bar("C<Down>");
  EXPECT_THROW(bar.choose(), platform::InputEnded);
  const auto& c = bar.st.screen.colours;
  uint8_t selected = screen::attr(c.menuSelectFg, c.menuFg);
  EXPECT_EQ(screen::cellAt(bar.st.screen, 35, 1).attr, selected);          // "Compare" title
  EXPECT_EQ(screen::cellAt(bar.st.screen, 5, 1).attr, screen::attr(c.menuHotFg, c.menuBg));
  EXPECT_EQ(screen::cellAt(bar.st.screen, 6, 1).attr, screen::attr(c.menuFg, c.menuBg));
  EXPECT_EQ(screen::cellAt(bar.st.screen, 37, 4).attr, selected);          // item 2, T-test
  EXPECT_EQ(screen::cellAt(bar.st.screen, 37, 3).attr, screen::attr(c.menuHotFg, c.menuBg));
}

TEST(MenuBar, RestoreMenuScreenRemovesThePulldown) {
  Bar bar("FO");
  screen::writeString(bar.st.screen, 1, 5, 0x1F, "report text");
  auto before = bar.st.screen.cells;
  bar.choose();
  EXPECT_NE(bar.st.screen.cells, before);
  ui::restoreMenuScreen(bar.st);
  core::ScreenState earlier;
  earlier.cells = before;
  for (int r = 2; r <= 25; ++r)
    EXPECT_EQ(screen::rowText(bar.st.screen, r), screen::rowText(earlier, r)) << "row " << r;
}

TEST(MenuBar, GivenPositionSeedsOnlyItsMenu) {
  struct Case {
    int menu, item;
    const char* keys;
    int wantMenu, wantItem;
  };
  for (Case c : {Case{3, 3, "<Enter><Enter>", 3, 3},       // reopens at the item last chosen
                 Case{3, 3, "<Right><Down><Enter>", 4, 1},  // other menus start at item 1
                 Case{3, 3, "<Down><Left><Right><Enter>", 3, 3},
                 Case{2, 9, "<Down><Enter>", 2, 1}}) {  // out of range: the first item
    Bar bar(c.keys);
    EXPECT_EQ(bar.choose(c.menu, c.item), std::make_pair(c.wantMenu, c.wantItem)) << c.keys;
  }
}

TEST(MenuBar, PulldownFrameInTheHotColourAndRestoreKeepsRowsBelow25) {
  Bar bar("V<Enter>");
  auto& s = bar.st.screen;
  screen::setLinesMode(s);
  ASSERT_EQ(s.lines, 50);
  bar.choose();
  const auto& c = s.colours;
  // Variables pulls down at column 12: frame corner, then a side on row 3.
  EXPECT_EQ(screen::cellAt(s, 12, 2).ch, 218);
  EXPECT_EQ(screen::cellAt(s, 12, 2).attr, screen::attr(c.menuHotFg, c.menuBg));
  EXPECT_EQ(screen::cellAt(s, 30, 3).ch, 179);
  EXPECT_EQ(screen::cellAt(s, 30, 3).attr, screen::attr(c.menuHotFg, c.menuBg));
  // Output below row 25 since the menu was entered is left alone.
  screen::writeString(s, 1, 30, 0x1F, "row thirty");
  ui::restoreMenuScreen(bar.st);
  EXPECT_EQ(screen::cellAt(s, 12, 2).ch, ' ');
  EXPECT_EQ(screen::rowText(s, 30).substr(0, 10), "row thirty");
}
