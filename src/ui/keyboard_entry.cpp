/*
 * Runs the keyboard entry screen over two variables and saves the keyboard rows as a text data
 * file. EntryScreen holds a working copy of the rows and the cursor: row (0 for the names line,
 * then 1 to the last row), column (1 or 2) and the screen line the row stands on. runKeyboardEntry
 * loops: it edits the name or value under the cursor, then passes the key that ended the edit to
 * EntryScreen::move, which steps, scrolls or repages until F10 or a second Escape.
 * saveKeyboardData gets a name from the option dialog, builds the path, lets askOverwrite confirm
 * and create the file, then writes the text line by line.
 */
#include "ui/keyboard_entry.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "data/keyboard_file.h"
#include "numeric/real48.h"
#include "platform/cp437.h"
#include "report/io_errors.h"
#include "report/number_format.h"
#include "report/report_writer.h"
#include "report/text_ops.h"
#include "screen/screen.h"
#include "ui/dialog.h"
#include "ui/editors.h"
#include "ui/menu_bar.h"

namespace ui {

namespace {

namespace k = screen::key;

// Corners of the entry window; the rule drawn at row 8 spans its 38 columns, 14 to 51.
constexpr int left = 14, top = 6, right = 51, bottom = 24;
// Names on row 7 and data lines on rows 9 to 23, which is 15 lines.
constexpr int nameRow = 7, firstLineRow = 9, lines = 15;
// Indexed by the 1-based column, entry 0 unused; names and values share these screen columns.
constexpr int valueColumn[3] = {0, 24, 39};
constexpr int lastPageStart = core::keyboardRows - lines + 1;  // 186

uint8_t panelAttr(const core::ProgramState& st) {
  return screen::attr(st.screen.colours.panelFg, st.screen.colours.panelBg);
}

// The cursor keeps the page top at row - line + 1; row 0 (the names) is shown above the page and
// leaves line as it was. escapeSeen stays set once an Escape has ended an edit.
struct EntryScreen {
  core::ProgramState& st;
  core::KeyboardData work;
  int row = 1, column = 1, line = 1;
  bool escapeSeen = false;

  int rowOnScreen() const { return firstLineRow + line - 1; }

  // The label "#r" is padded to 8 characters at column 16, then both values are written
  // left-aligned in 10 characters with 3 decimals.
  void drawLine(int r, int screenRow) {
    auto& s = st.screen;
    std::string label = "#" + std::to_string(r);
    screen::writeString(s, 16, screenRow, panelAttr(st), report::padRight(label, 8));
    for (int c = 1; c <= 2; ++c)
      screen::writeString(s, valueColumn[c], screenRow, panelAttr(st),
                          report::formatNumberLeft(st, work.rows[size_t(r)][size_t(c - 1)], 10, 3));
  }

  // first must be at most 186 so all 15 lines stay within the rows.
  void drawPage(int first) {
    for (int l = 1; l <= lines; ++l) drawLine(first + l - 1, firstLineRow + l - 1);
  }

  // The whole list of rows moves with the window, line 1 included, so no row
  // number is left standing beside another row's values.
  void scrollRows(bool up) {
    auto& s = st.screen;
    const int last = firstLineRow + lines - 1;
    if (up) {
      screen::moveRect(s, 16, firstLineRow + 1, 49, last, 16, firstLineRow);
      screen::writeString(s, 16, last, panelAttr(st), std::string(34, ' '));
    } else {
      screen::moveRect(s, 16, firstLineRow, 49, last - 1, 16, firstLineRow + 1);
      screen::writeString(s, 16, firstLineRow, panelAttr(st), std::string(34, ' '));
    }
  }

  // At the last row nothing moves; at the bottom line the page scrolls and the line stays 15.
  void nextRow() {
    if (row == core::keyboardRows) return;
    ++row;
    if (row == 1) return;  // from the names to row 1, which stands on line 1
    if (line == lines) scrollRows(true);
    else ++line;
  }

  // At the names nothing moves; at the top line the page scrolls down and the line stays 1.
  void previousRow() {
    if (row == 0) return;
    --row;
    if (row == 0) return;  // the names stand above the page; the line stays
    if (line == 1) scrollRows(false);
    else --line;
  }

  void page(int start) {
    start = std::max(1, std::min(lastPageStart, start));
    row = start;
    line = 1;
    drawPage(start);
  }

  // Moves as the key that ended the edit says; true when the screen ends.
  bool move(int key, bool onlyKey) {
    switch (key) {
      case k::Tab:
      case k::Enter:
        // Tab and Enter go from column 1 to column 2, then to column 1 of the next row; at column
        // 2 of the last row they stay. From the names line they reach row 1.
        if (column == 1) column = 2;
        else if (row < core::keyboardRows) {
          column = 1;
          nextRow();
        }
        return false;
      case k::ShiftTab:
        // ShiftTab goes back the same way; from column 1 of row 1 it reaches the second name.
        if (column == 2) column = 1;
        else if (row > 0) {
          column = 2;
          previousRow();
        }
        return false;
      case k::Up: previousRow(); return false;
      case k::Down: nextRow(); return false;
      case k::PgUp: page(row - line - 14); return false;
      case k::PgDn: page(row - line + 16); return false;
      case k::F10: return true;
      // The first Escape only arms; once armed, an Escape that was the only keystroke of its edit
      // ends the screen, and the caller then drops the row changes because the key is not F10.
      case k::Escape:
        if (escapeSeen && onlyKey) return true;
        escapeSeen = true;
        return false;
      default: return false;
    }
  }
};

// A name the saved file's header reads back as typed: the name characters in
// capitals; an emptied name keeps the one it had.
void editVariableName(core::ProgramState& st, std::string& name, int column) {
  auto& dlg = st.ui.dialog;
  const bool savedUpper = dlg.upperCase;
  // The accepted set is every byte value from 1 to 255 that data::isKeyboardNameChar allows.
  std::string chars;
  for (int c = 1; c < 256; ++c)
    if (data::isKeyboardNameChar(char(c))) chars += char(c);
  setAcceptedChars(st, chars);
  dlg.upperCase = true;
  std::string edited = name;
  editText(st, edited, column, nameRow, 8);
  // Upper case and the general character set are put back so later fields get their usual
  // settings.
  dlg.upperCase = savedUpper;
  setGeneralChars(st);
  if (!edited.empty()) name = edited;
}

}  // namespace

void runKeyboardEntry(core::ProgramState& st) {
  auto& s = st.screen;
  auto& d = st.data;
  auto& names = d.dict.variables;
  // work is a copy of the stored rows; values are edited in it and copied back only on F10.
  EntryScreen e{st, d.keyboard};
  // Kept to detect renamed variables after the loop.
  const std::string firstName = names[core::keyboardVar1].name,
                    secondName = names[core::keyboardVar2].name;
  // These three dialog settings hold only for this screen and are reset after the loop.
  st.report.leadingZeroSuppression = false;
  st.ui.dialog.pageKeysEndEdit = true;
  st.ui.dialog.typingReplaces = true;

  openDialogFrame(st, left, top, right, bottom);
  screen::writeString(s, left, 8, panelAttr(st),
                      std::string(1, char(0xC3)) + std::string(36, char(0xC4)) + char(0xB4));
  e.drawPage(1);
  bool keep = false;
  for (;;) {
    // The names row is blanked over 25 columns before both names are written, so a shortened name
    // leaves no old characters behind.
    screen::writeString(s, 24, nameRow, panelAttr(st), std::string(25, ' '));
    screen::writeString(s, 24, nameRow, panelAttr(st), names[core::keyboardVar1].name);
    screen::writeString(s, 39, nameRow, panelAttr(st), names[core::keyboardVar2].name);
    const int col = valueColumn[e.column];
    // Row 0 edits the name of the column's variable; rows from 1 edit a value.
    if (e.row >= 1) {
      e.drawLine(e.row, e.rowOnScreen());
      // A reference into the working copy, so the edit lands in e.work directly; drawing first
      // fills a line just blanked by scrolling, drawing after shows the edited value in the row's
      // format.
      double& value = e.work.rows[size_t(e.row)][size_t(e.column - 1)];
      // The range of the 6-byte reals the system file holds.
      editReal(st, value, 3, col, e.rowOnScreen(), -numeric::maxReal48, numeric::maxReal48);
      e.drawLine(e.row, e.rowOnScreen());
    } else {
      editVariableName(st, names[size_t(e.column == 1 ? core::keyboardVar1 : core::keyboardVar2)].name,
                       col);
    }
    const int key = st.ui.dialog.lastKey;
    // onlyKey tells move whether the ending key was the only keystroke of the edit.
    if (e.move(key, st.ui.dialog.keystrokes == 1)) {
      keep = key == k::F10;
      break;
    }
  }
  // Rows are copied back only after F10 and only when they differ, so an unchanged F10 leaves the
  // unsaved flag as it was.
  if (keep && e.work.rows != d.keyboard.rows) {
    d.keyboard = e.work;
    d.keyboardUnsaved = true;
  }
  // Names are edited in the dictionary itself, so a renamed variable marks the data unsaved even
  // when the screen was left with Escape.
  if (names[core::keyboardVar1].name != firstName || names[core::keyboardVar2].name != secondName)
    d.keyboardUnsaved = true;
  // The cancel flag is cleared for the caller whichever key ended the screen.
  st.dialogCancelled = false;
  screen::closeBox(s);
  restoreMenuScreen(st);
  st.report.leadingZeroSuppression = true;
  st.ui.dialog.pageKeysEndEdit = false;
  st.ui.dialog.typingReplaces = false;
  // Counted from the stored rows, whether or not changes were kept.
  d.keyboardCompleteRows = data::countCompleteRows(d.keyboard);
}

bool askOverwrite(core::ProgramState& st, const std::string& path) {
  std::error_code ec;
  // symlink_status counts a link as existing even when it points nowhere; an error in ec reads as
  // not existing.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    report::showErrorWindow(st, "File exist.  Overwrite (Y/N) ? ");
    // Any key other than Y or y refuses, and nothing is created.
    if (st.lastErrorKey != 'Y' && st.lastErrorKey != 'y') return false;
  }
  // "wb" truncates an existing file to empty before the save reopens it.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // Creating a file fails with "no such entry" only when its directory is missing.
  const int code = f ? 0 : errno == ENOENT ? 3 : report::ioCodeFromErrno(errno);
  // A failed close is reported and refused even though the open worked.
  if (f && std::fclose(f) != 0) return report::checkIo(st, report::ioCodeFromErrno(errno)), false;
  report::checkIo(st, code);
  return code == 0;
}

namespace {

// The text reader's extensions; a name typed with one of them keeps it.
bool hasTextExtension(const std::string& name) {
  // A dot before the last slash belongs to a directory, so "run.1/data" has no extension and gets
  // ".Dat".
  const size_t dot = name.rfind('.'), slash = name.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string extension = name.substr(dot);
  // Compared in capitals: "a.csv" keeps its extension, while "a.xls" becomes "a.xls.Dat".
  for (char& c : extension) c = char(std::toupper(static_cast<unsigned char>(c)));
  return extension == ".DAT" || extension == ".CSV" || extension == ".TXT";
}

// The file a typed name stands for: a name without a directory goes into the
// data directory, where the file chooser starts.
std::string keyboardFilePath(const core::ProgramState& st, const std::string& typed) {
  std::string name = platform::toHostText(typed);
  // Example: "RESULTS" becomes "RESULTS.Dat".
  if (!hasTextExtension(name)) name += ".Dat";
  // A name with a slash is used as typed, relative or absolute.
  if (name.find('/') != std::string::npos) return name;
  std::string directory = platform::toHostText(st.options.dataDirectory.str());
  // An empty data directory leaves the bare name, relative to the current directory.
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory + name;
}

}  // namespace

void saveKeyboardData(core::ProgramState& st) {
  auto& d = st.data;
  // Cleared so the name field starts empty on each save.
  st.ui.dialog.keyboardFileName.clear();
  std::string path;
  for (;;) {
    runOptionDialog(st, 19, 19);
    // Escape in the dialog leaves before any file is touched.
    if (st.dialogCancelled) return;
    path = keyboardFilePath(st, st.ui.dialog.keyboardFileName);
    // A refused overwrite or a failed creation asks for another name.
    if (askOverwrite(st, path)) break;
  }
  const std::string text = data::keyboardFileText(d.dict.variables[core::keyboardVar1].name,
                                                  d.dict.variables[core::keyboardVar2].name,
                                                  d.keyboard);
  // Reopened for writing after askOverwrite created it empty.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    report::checkIo(st, report::ioCodeFromErrno(errno));
    return;
  }
  // Line by line, so an error stops the writing where it happened.
  bool written = true;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at) + 1;
    if (std::fwrite(text.data() + at, 1, end - at, f) != end - at || std::fflush(f) != 0) {
      report::checkIo(st, report::ioCodeFromErrno(errno));
      written = false;
      break;
    }
    at = end;
  }
  // Closing can also fail, and that counts as a failed save.
  if (std::fclose(f) != 0) {
    report::checkIo(st, report::ioCodeFromErrno(errno));
    written = false;
  }
  // After any failure the data stays marked unsaved and nothing goes to the report.
  if (!written) return;
  d.keyboardUnsaved = false;
  std::error_code ec;
  // The report names the absolute, normalized path, or the path as built when that cannot be
  // formed.
  const std::filesystem::path where = std::filesystem::absolute(path, ec).lexically_normal();
  report::writeReportLine(st, "Keyboard data saved as " +
                                  platform::fromHostName(ec ? path : where.string()));
  report::reportEnd(st);
}

}  // namespace ui
