/*
 * Builds the program's menu definitions as a 1-based array of strings, parses them into menus and
 * runs the menu bar. An entry starting with a backslash opens a menu titled by the rest, the
 * non-empty entries after it are its items, and an entry of two backslashes ends the list.
 * selectMenuItem saves the screen, builds a BarRun over the parsed menus and reads keys until an
 * item is chosen; restoreMenuScreen later copies rows from 2 down back from that saved screen. The
 * first capital letter of a title or item is its hot key.
 */
#include "ui/menu_bar.h"

#include <algorithm>

#include "screen/screen.h"

namespace ui {

using screen::attr;
namespace key = screen::key;

void buildMenuEntries(core::ProgramState& st, bool bootstrapMenu) {
  static const char* const kEntries[] = {
      "\\File", "Open file    ", "I/O options  ", "save Keyboard", "Save options ",
      "Quit         ", "\\Variables", "Choose X - Y   ", "Selection      ", "Keyboard entry ",
      "Entry: FILE    ", "\\Describe", "Descriptives", "Frequencies ", "Crosstab    ",
      "Means       ", "\\Compare", "Oneway     ", "T-test     ", "Correlation", "Regression ",
      "\\Npar", "Mann-Whitney        ", "Wilcoxon            ", "Sign Test           ",
      "Kolmogorov-Smirnov", "mOses Test          ", "kRuskal-wallis      ",
      "meDian test         ", "Npar Matrix         ", "\\\\", "Univariate", "Bivariate ",
      "Random    ", "\\Bootstrap"};
  auto& e = st.ui.menu.entries;
  // All 41 entries are cleared first, so those after entry 35 stay empty and parseMenus skips
  // them.
  for (auto& s : e) s.clear();
  // kEntries fills entries 1 to 35; entry 11 is item 4 of Variables.
  for (size_t i = 0; i < std::size(kEntries); ++i) e[i + 1] = kEntries[i];
  // Without the switch, parsing stops at entry 31 and the bar has five menus; Univariate,
  // Bivariate, Random and the Bootstrap title behind the marker are never read.
  if (bootstrapMenu) {
    // Title and items ahead of the end marker, so the bar reads six menus.
    e[31] = "\\Bootstrap";
    e[32] = "Univariate";
    e[33] = "Bivariate ";
    e[34] = "Random    ";
    e[35] = "\\\\";
  }
  // Copying put "Entry: FILE" back in entry 11, so the current mode is written again.
  setEntryModeText(st, st.keyboardMode);
}

void setEntryModeText(core::ProgramState& st, bool keyboard) {
  st.ui.menu.entries[11] = keyboard ? "Entry: KEYBOARD" : "Entry: FILE    ";
}

// Examples: "save Keyboard" gives 'K', "mOses Test" gives 'O'; a text with no capital has no hot
// key.
char hotLetter(const std::string& text) {
  for (char c : text)
    if (c >= 'A' && c <= 'Z') return c;
  return 0;
}

std::vector<Menu> parseMenus(const std::array<std::string, 41>& entries) {
  std::vector<Menu> menus;
  for (int i = 1; i <= 40; ++i) {
    const std::string& e = entries[size_t(i)];
    if (e == "\\\\") break;
    if (!e.empty() && e[0] == '\\') {
      Menu m;
      m.title = e.substr(1);
      menus.push_back(m);
    } else if (!menus.empty() && !e.empty()) {
      menus.back().items.push_back(e);
      // longest sets the pull-down width.
      menus.back().longest = std::max(menus.back().longest, int(e.size()));
    }
  }
  // Titles sit menuGap columns apart. With menuGap 3, "File" stands at column 5; col becomes 1 + 4
  // + 3 = 8, so "Variables" stands at 12, leaving columns 9 to 11 blank.
  int col = 1;
  for (size_t m = 0; m < menus.size(); ++m) {
    menus[m].column = m == 0 ? menuGap + 2 : col + menuGap + 1;
    col += int(menus[m].title.size()) + menuGap;
  }
  return menus;
}

namespace {

// One run of the bar: the parsed menus, the menu and item under the cursor, and while a pull-down
// is open its box corners and the cells saved beneath it.
struct BarRun {
  core::ProgramState& st;
  std::vector<Menu> menus;
  int current = 0;      // 0-based menu
  int item = 0;         // 1-based current item when pulled down
  bool down = false;
  int boxX1 = 0, boxX2 = 0, boxY2 = 0;
  std::vector<core::Cell> under;

  const core::ColourSet& c() const { return st.screen.colours; }

  void writeWithHot(int col, int row, const std::string& text, bool highlighted) {
    uint8_t normal = attr(c().menuFg, c().menuBg);
    // The highlight uses the menu foreground as its background; only unhighlighted text gets its
    // hot letter recoloured.
    uint8_t a = highlighted ? attr(c().menuSelectFg, c().menuFg) : normal;
    screen::writeString(st.screen, col, row, a, text);
    if (highlighted) return;
    char h = hotLetter(text);
    if (h) {
      // find lands on the letter hotLetter chose, since that letter is the first capital in the
      // text.
      size_t p = text.find(h);
      screen::setAttributes(st.screen, col + int(p), row, attr(c().menuHotFg, c().menuBg), 1);
    }
  }

  void drawBar() {
    for (int m = 0; m < int(menus.size()); ++m)
      writeWithHot(menus[m].column, 1, menus[m].title, m == current);
    screen::gotoCell(st.screen, menus[current].column, 1);
  }

  void drawItem(int k, bool highlighted) {
    const Menu& m = menus[current];
    // Item k stands at row k + 2, below the box's top border on row 2, with a leading space and
    // padding to longest + 2.
    std::string text = " " + m.items[size_t(k - 1)];
    text.resize(size_t(m.longest + 2), ' ');
    writeWithHot(boxX1 + 1, k + 2, text, highlighted);
    if (highlighted) screen::gotoCell(st.screen, boxX1 + 1, k + 2);
  }

  void pullDown() {
    Menu& m = menus[current];
    if (m.items.empty()) return;
    boxX1 = m.column;
    // A box reaching past column 80 is shifted left: a title at 70 with longest 15 gives 70..88,
    // moved to 62..80.
    boxX2 = boxX1 + m.longest + 3;
    if (boxX2 > 80) {
      boxX1 -= boxX2 - 80;
      boxX2 = 80;
    }
    // Top border on row 2, items on rows 3 to n + 2, bottom border on n + 3.
    boxY2 = int(m.items.size()) + 3;
    under = screen::saveRect(st.screen, boxX1, 2, boxX2, boxY2);
    screen::drawBox(st.screen, boxX1, 2, boxX2, boxY2, c().menuHotFg, c().menuBg, 1);
    // The remembered item reopens only when it is in range; otherwise item 1.
    item = (m.remembered >= 1 && m.remembered <= int(m.items.size())) ? m.remembered : 1;
    for (int k = 1; k <= int(m.items.size()); ++k) drawItem(k, k == item);
    down = true;
    st.ui.menu.menuPulledDown = true;
  }

  void closeDown() {
    if (!down) return;
    screen::restoreRect(st.screen, boxX1, 2, boxX2, boxY2, under);
    // The item under the cursor is kept for the next time this menu opens.
    menus[current].remembered = item;
    down = false;
    st.ui.menu.menuPulledDown = false;
  }

  void moveItem(int to) {
    drawItem(item, false);
    item = to;
    drawItem(item, true);
  }

  void moveMenu(int to) {
    bool wasDown = down;
    closeDown();
    // Wraps: -1 becomes the last menu and the menu count becomes 0.
    current = (to + int(menus.size())) % int(menus.size());
    drawBar();
    // An open pull-down follows to the new menu.
    if (wasDown) pullDown();
  }
};

}  // namespace

void selectMenuItem(core::ProgramState& st, int& menu, int& item) {
  auto& ms = st.ui.menu;
  // This saved screen is what restoreMenuScreen copies back.
  ms.savedScreen = st.screen.cells;
  ms.savedLines = st.screen.lines;
  BarRun run{st, parseMenus(ms.entries), 0, 0, false, 0, 0, 0, {}};
  // With no menus, menu and item come back unchanged.
  if (run.menus.empty()) return;
  // The requested menu is clamped to the menus there are, and item becomes its remembered item,
  // used only if in range.
  run.current = std::clamp(menu, 1, int(run.menus.size())) - 1;
  run.menus[size_t(run.current)].remembered = item;
  item = 0;
  ms.menuPulledDown = false;
  run.drawBar();

  for (;;) {
    int k = screen::readKey(st.screen);
    // The hook sees each key before case folding, with the 1-based menu and the item, or 0 when
    // closed.
    if (st.hotKeyHook) st.hotKeyHook(k, run.current + 1, run.down ? run.item : 0);
    if (k >= 'a' && k <= 'z') k -= 32;
    Menu& m = run.menus[size_t(run.current)];
    int count = int(m.items.size());
    if (k >= 'A' && k <= 'Z') {
      // With a pull-down open, a hot letter picks its item and returns at once; with it closed, a
      // letter opens the matching menu. Letters that match nothing are ignored.
      if (run.down) {
        for (int i = 1; i <= count; ++i)
          if (hotLetter(m.items[size_t(i - 1)]) == k) {
            run.moveItem(i);
            menu = run.current + 1;
            item = i;
            return;
          }
      } else {
        for (int j = 0; j < int(run.menus.size()); ++j)
          if (hotLetter(run.menus[size_t(j)].title) == k) {
            run.current = j;
            run.drawBar();
            run.pullDown();
            break;
          }
      }
    } else if (k == key::Enter) {
      // Enter on a menu with no items chooses it with item 0.
      if (run.down || count == 0) {
        menu = run.current + 1;
        item = run.down ? run.item : 0;
        return;
      }
      run.pullDown();
    } else if (k == key::Escape) {
      // Escape only closes an open pull-down; it does not leave the loop.
      if (run.down) {
        run.closeDown();
        run.drawBar();
      }
    } else if (k == key::Left || k == key::Right) {
      run.moveMenu(run.current + (k == key::Left ? -1 : 1));
    } else if (k == key::Up || k == key::Down) {
      if (run.down) {
        int to = run.item + (k == key::Up ? -1 : 1);
        // Up and Down wrap between the first and last item.
        if (to < 1) to = count;
        if (to > count) to = 1;
        run.moveItem(to);
      } else if (k == key::Down && count > 0) {
        run.pullDown();
      }
    } else if (k == key::Home || k == key::End) {
      // Home and End move within an open pull-down, otherwise to the first or last menu.
      if (run.down && count > 0) {
        run.moveItem(k == key::Home ? 1 : count);
      } else {
        run.moveMenu(k == key::Home ? 0 : int(run.menus.size()) - 1);
      }
    }
  }
}

void restoreMenuScreen(core::ProgramState& st) {
  auto& ms = st.ui.menu;
  // Nothing is restored before selectMenuItem has saved a screen.
  if (ms.savedScreen.empty()) return;
  // Row 1, the bar, is left alone; the copy stops at the smallest of 25 and the current and saved
  // line counts, 80 cells per row.
  int lastRow = std::min({25, st.screen.lines, ms.savedLines});
  for (int r = 2; r <= lastRow; ++r)
    for (int c = 1; c <= 80; ++c)
      st.screen.cells[size_t(r - 1) * 80 + size_t(c - 1)] =
          ms.savedScreen[size_t(r - 1) * 80 + size_t(c - 1)];
}

}  // namespace ui
