/*
 * Runs a full-screen chooser in which each variable of the dictionary, or each of the two keyboard
 * variables, is marked x, y, z or blank, on pages of six columns by eighteen rows. A Chooser holds
 * the shown page's first and last positions and the cursor as a column and row on that page.
 * showVariablePage recomputes the page and redraws it, while the move helpers change only column
 * and row. Each pass of chooseVariables highlights the current entry and shows its details under
 * the divider. It then reads one key and offers it to markByKey, then to moveByKey, then to the
 * F1, F2 and F5 cases.
 */
#include "ui/variable_chooser.h"

#include <algorithm>
#include <string>

#include "data/dictionary.h"
#include "report/report_writer.h"
#include "screen/screen.h"
#include "ui/editors.h"
#include "ui/help_viewer.h"
#include "ui/report_browser.h"

namespace ui {

namespace {

namespace k = screen::key;

// The details of the current variable fill the three rows under the divider row, 22 to 24.
constexpr int columns = 6, rows = 18, infoRow = 21;

// Positions count from 1 across all pages, so the current position is derived from first, row and
// column rather than stored.
struct Chooser {
  int n = 0;         // entries: positions 1..n
  int pageSize = 0;  // 108, or 2 in keyboard mode
  int page = 1;
  // With no entries, first is 1 and last 0, so the cursor at position 1 lies off any entry.
  int first = 1, last = 0;
  int column = 1, row = 1;
  uint8_t text = 0, highlight = 0;

  // Example: first 109, row 3, column 2 gives 109 + 12 + 1 = 122.
  int current() const { return first + (row - 1) * columns + (column - 1); }
  // The inverse of current, and position must lie on the shown page: first 109 and position 122
  // give index 13, column 2, row 3.
  void moveTo(int position) {
    int index = position - first;
    column = index % columns + 1;
    row = index / columns + 1;
  }
};

// The variable an entry stands for, or 0 for a blank entry.
int variableAt(const core::ProgramState& st, int position) {
  // Positions 1 and 2 map to keyboardVar1 and the variable after it, without a range check.
  if (st.keyboardMode) return core::keyboardVar1 - 1 + position;
  const auto& d = st.data.dict;
  if (position < 1 || position > d.variableCount || position > core::maxVariables) return 0;
  // browseOrder sets the display order, and a number out of range there also yields a blank entry.
  int v = d.browseOrder[size_t(position)];
  return v >= 1 && v <= core::maxVariables ? v : 0;
}

void drawEntry(core::ProgramState& st, const Chooser& c, int position, uint8_t attribute) {
  // The stride is fixed at 108; keyboard mode never leaves page 1, so it has no effect there.
  // Example: index 14 gives screen column 16 and screen row 5, and each slot is 13 wide.
  int index = position - 108 * (c.page - 1);
  int col = ((index - 1) % columns) * 13 + 3, row = (index - 1) / columns + 3;
  int v = variableAt(st, position);
  std::string t;
  if (v != 0) {
    const auto& var = st.data.dict.variables[size_t(v)];
    t = std::string(1, var.mark) + " " + var.name;
  }
  // Padded or cut to 11 characters, so a shorter name or a blank slot covers what stood there
  // before.
  t.resize(11, ' ');
  screen::writeString(st.screen, col, row, attribute, t);
}

void showVariablePage(core::ProgramState& st, Chooser& c, int page) {
  c.page = page;
  // Example: page 2 of 150 entries gives first 109 and last 150; the loop still draws all 108
  // slots, which blanks slots 151 to 216.
  c.first = c.pageSize * (page - 1) + 1;
  c.last = std::min(c.first + c.pageSize - 1, c.n);
  for (int k = 1; k <= c.pageSize; ++k) drawEntry(st, c, c.first + k - 1, c.text);
  // Every page change sends the cursor to the page's first entry, and callers that want another
  // place must set it afterwards.
  c.column = c.row = 1;
}

const char* typeWord(uint8_t type) {
  switch (type) {
    case core::TypeString: return "String";
    case core::TypeLogical: return "Logical";
    case core::TypeDate: return "Date";
    case core::TypeNumber: return "Number";
    case core::TypeMemo: return "Memo";
    default: return "";
  }
}

void showVariableInfo(core::ProgramState& st, const Chooser& c, int v) {
  auto& s = st.screen;
  uint8_t a = c.text;
  if (v == 0) {  // a blank entry: no details
    // Restores the divider under the name slot and clears the three detail rows.
    screen::writeString(s, 34, infoRow, a, report::replicate(char(0xCD), 12));
    for (int r = infoRow + 1; r <= 24; ++r) screen::writeString(s, 2, r, a, std::string(78, ' '));
    return;
  }
  const auto& var = st.data.dict.variables[size_t(v)];
  const std::string& label = v <= core::maxVariables ? st.data.dict.labels[size_t(v)] : "";
  screen::writeString(s, 34, infoRow, a, report::centerText(var.name, 12));
  screen::writeString(s, 9, 22, a, report::centerText(label, 60));
  screen::writeString(s, 4, 23, a, "TYPE:        ");
  screen::writeString(s, 10, 23, a, typeWord(var.type));
  // Padded to the width of the other form, so no figure of the last variable stays.
  std::string missing = var.missingValue == core::systemMissing
                            ? "* none *"
                            : report::formatNumber(st, var.missingValue, 6, 4);
  screen::writeString(s, 22, 23, a, "MISSING: " + report::padRight(missing, 15));
  screen::writeString(s, 45, 23, a,
                      "WIDTH: " + report::padRight(std::to_string(var.width), 8) + "DECIMAL: " +
                          report::padRight(std::to_string(var.decimals), 2));
  screen::writeString(s, 4, 24, a, "VALUE LABELS:");
  // The trailing space erases the last letter of a Yes left by the previous variable.
  screen::writeString(s, 18, 24, a, var.labelsStart != 0 ? "Yes" : "No ");
}

void showPageKeys(core::ProgramState& st, const Chooser& c) {
  auto& s = st.screen;
  // The divider is redrawn first, so a page key that no longer applies disappears.
  screen::writeString(s, 68, infoRow, c.text, report::replicate(char(0xCD), 11));
  bool down = c.last < c.n, up = c.page > 1;
  if (down) screen::writeString(s, 73, infoRow, c.text, " PgDn ");
  // This is written after PgDn, so when both apply its slash lands on PgDn's leading space at
  // column 73 and gives one label, PgUp/PgDn.
  if (up) screen::writeString(s, down ? 68 : 73, infoRow, c.text, down ? " PgUp/" : " PgUp ");
}

// The entries of the chooser: the listed variables (a variable of width 0
// keeps its slot in each case but is never offered), or both keyboard variables.
int entryCount(const core::ProgramState& st) {
  return st.keyboardMode ? 2 : std::clamp<int>(st.data.dict.variableCount, 0, core::maxVariables);
}

// Marks of every variable the chooser lists.
template <typename F>
void forEveryVariable(core::ProgramState& st, F change) {
  // Blank entries are skipped, so only variables that have an entry get the change.
  for (int position = 1; position <= entryCount(st); ++position)
    if (int v = variableAt(st, position)) change(st.data.dict.variables[size_t(v)].mark);
}

// Horizontal moves go in reading order and wrap within the shown page, from its last entry to its
// first and back.
void moveRight(Chooser& c) { c.moveTo(c.current() >= c.last ? c.first : c.current() + 1); }

void moveLeft(Chooser& c) { c.moveTo(c.current() <= c.first ? c.last : c.current() - 1); }

void moveDown(Chooser& c) {
  // Down stays in the column while an entry exists below; otherwise it goes to the top of the next
  // column.
  if (c.row < rows && c.current() + columns <= c.last) {
    ++c.row;
    return;
  }
  // Wraps to column 1 past the sixth column or when the next column's top slot is empty. Example:
  // first 1, last 10: Down from 6 gives 1, and Down from 7 gives 2.
  int next = c.column + 1;
  if (next > columns || c.first + next - 1 > c.last) next = 1;
  c.column = next;
  c.row = 1;
}

void moveUp(Chooser& c) {
  if (c.row > 1) {
    --c.row;
    return;
  }
  // Up from the top row goes to the bottom of the previous column, and from column 1 to the last
  // column that holds an entry.
  int used = std::min(columns, c.last - c.first + 1);
  c.column = c.column == 1 ? used : c.column - 1;
  // Example: first 1, last 10 and column 4 give (9 - 3) / 6 + 1 = 2, which is position 10.
  c.row = (c.last - c.first - (c.column - 1)) / columns + 1;
}

// F5: the name search, from the current entry to the last, then from the first.
void searchName(core::ProgramState& st, Chooser& c) {
  auto& dlg = st.ui.dialog;
  // The shared text editor is borrowed. Its characters, case and field are restored before the
  // cancel check, so they come back on both paths.
  const auto savedChars = dlg.accepted;
  const bool savedUpper = dlg.upperCase;
  // Opened with F3 from the Seed field, the search must not take F5 for a clock seed.
  const int savedField = dlg.currentField;
  setGeneralChars(st);
  dlg.upperCase = true;
  dlg.currentField = 0;
  std::string text;
  editText(st, text, 36, infoRow, 8);
  dlg.accepted = savedChars;
  dlg.upperCase = savedUpper;
  dlg.currentField = savedField;
  if (st.dialogCancelled) return;
  int start = c.current();
  for (int i = 0; i < c.n; ++i) {
    // Visits each position once from the current one: with 150 entries and the cursor on 140, it
    // checks 140 to 150, then 1 to 139. c.n must be above zero, which the caller checks. The
    // prefix test lets empty text stop at the first non-blank entry.
    int p = (start - 1 + i) % c.n + 1;
    int v = variableAt(st, p);
    if (v != 0 && st.data.dict.variables[size_t(v)].name.starts_with(text)) {
      // The page is shown first because moveTo works relative to that page's first position.
      showVariablePage(st, c, (p - 1) / c.pageSize + 1);
      c.moveTo(p);
      return;
    }
  }
  screen::beep(st.screen, 800, 100);
}

// Opens the chooser's window on its first page.
Chooser openChooser(core::ProgramState& st) {
  auto& s = st.screen;
  const auto& colours = s.colours;
  Chooser c;
  c.text = screen::attr(colours.panelFg, colours.panelBg);
  c.highlight = screen::attr(colours.alertFg, colours.alertBg);
  c.n = entryCount(st);
  c.pageSize = st.keyboardMode ? 2 : chooserPageEntries;
  screen::openBox(s, 1, 2, 80, 25, colours.panelFg, colours.panelBg, 2);
  // The row that parts the grid from the details, drawn across the whole box width.
  screen::writeString(s, 1, infoRow, c.text,
                      std::string(1, char(0xCC)) + report::replicate(char(0xCD), 78) + char(0xB9));
  screen::cursorHidden(s);
  showVariablePage(st, c, 1);
  return c;
}

// The keys that change marks: of the current variable (`mark`, null on a blank
// entry) or of all of them. False for any other key.
bool markByKey(core::ProgramState& st, Chooser& c, int key, char* mark, bool onEntry) {
  switch (key) {
    case 'X':
    case 'Y':
    case 'Z':
      // Letters arrive upper case, and adding 32 stores the lower-case mark.
      if (mark) *mark = char(key + 32);
      // onEntry is false only when there are no entries, where moving has no page to wrap in.
      if (onEntry) moveRight(c);
      return true;
    case k::Space:
      // Ctrl+Space clears every mark; the redraw also sends the cursor to the page's first entry.
      if (st.screen.lastKeyCtrl) {
        forEveryVariable(st, [](char& m) { m = ' '; });
        showVariablePage(st, c, c.page);
      } else {
        if (mark) *mark = ' ';
        if (onEntry) moveRight(c);
      }
      return true;
    case k::CtrlX:
    case k::CtrlY:
    case k::CtrlZ: {
      // The Ctrl-X, Ctrl-Y and Ctrl-Z codes must be consecutive, so their distance from Ctrl-X
      // picks x, y or z.
      char m = char('x' + (key - k::CtrlX));
      forEveryVariable(st, [m](char& x) { x = m; });
      int col = c.column, row = c.row;
      showVariablePage(st, c, c.page);
      // The redraw resets the cursor; the old column and row stay valid because the page is
      // unchanged.
      c.column = col;
      c.row = row;
      return true;
    }
    case k::Del:
      if (mark) *mark = ' ';
      return true;
    case k::ShiftF3:
      // Swaps x and y in every mark and leaves z and blanks as they are.
      forEveryVariable(st, [](char& m) { m = m == 'x' ? 'y' : m == 'y' ? 'x' : m; });
      showVariablePage(st, c, c.page);
      return true;
    default: return false;
  }
}

// The keys that move through the entries and pages. False for any other key.
bool moveByKey(core::ProgramState& st, Chooser& c, int key, bool onEntry) {
  switch (key) {
    case k::Right:
      if (onEntry) moveRight(c);
      return true;
    case k::Left:
      if (onEntry) moveLeft(c);
      return true;
    case k::Down:
      if (onEntry) moveDown(c);
      return true;
    case k::Up:
      if (onEntry) moveUp(c);
      return true;
    case k::Home: c.column = c.row = 1; return true;
    case k::PgDn:
      // PgDn does nothing on the last page, and PgUp does nothing on the first.
      if (c.last < c.n) showVariablePage(st, c, c.page + 1);
      return true;
    case k::PgUp:
      if (c.page > 1) showVariablePage(st, c, c.page - 1);
      return true;
    default: return false;
  }
}

}  // namespace

void chooseVariables(core::ProgramState& st) {
  auto& s = st.screen;
  Chooser c = openChooser(st);
  for (;;) {
    showPageKeys(st, c);
    int position = c.current();
    bool onEntry = position >= c.first && position <= c.last;
    int v = onEntry ? variableAt(st, position) : 0;
    if (onEntry) drawEntry(st, c, position, c.highlight);
    showVariableInfo(st, c, v);
    int key = screen::readKey(s);
    if (key >= 'a' && key <= 'z') key -= 32;
    // Marks are written into the dictionary itself, so a change holds at once and Escape does not
    // undo it.
    char* mark = v != 0 ? &st.data.dict.variables[size_t(v)].mark : nullptr;
    if (!markByKey(st, c, key, mark, onEntry) && !moveByKey(st, c, key, onEntry)) {
      switch (key) {
        case k::F1: showHelp(st, chooserHelpTopic); break;
        case k::F2: browseReport(st); break;
        case k::F5:
          if (c.n > 0) searchName(st, c);
          break;
        default: break;
      }
    }
    // The entry that was highlighted goes back to the normal colour when it is still shown.
    if (onEntry && key != k::F5 && key != k::PgDn && key != k::Del && position >= c.first &&
        position <= c.last)
      drawEntry(st, c, position, c.text);
    // Enter, F10 and Escape pass through both helpers unhandled, so the entry gets its normal
    // colour back before the loop ends.
    if (key == k::Enter || key == k::F10 || key == k::Escape) break;
  }
  screen::closeBox(s);
  data::buildVarLists(st);
}

}  // namespace ui
