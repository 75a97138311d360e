/*
 * Lets the user pick a data file from a paged grid and hands it to the data opener. runFileChooser
 * makes the start directory absolute, changes into it and reads it, keeping only sub-directories
 * and data files. showChooserPage then cuts the kept list into pages and sets page, count, more
 * and current, which entryOf and drawEntry rely on, so a page must be shown after every read.
 * Enter on a directory reads it into a fresh FileChooser and swaps it in only when both the change
 * and the read succeed.
 */
#include "ui/file_chooser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "data/open_file.h"
#include "platform/cp437.h"
#include "report/io_errors.h"
#include "report/text_ops.h"
#include "screen/screen.h"
#include "ui/help_viewer.h"
#include "ui/menu_bar.h"
#include "ui/range_prompt.h"
#include "ui/report_browser.h"

namespace ui {

using screen::attr;
namespace key = screen::key;

namespace {

constexpr int frameLeft = 7, frameTop = 4, frameRight = 74, frameBottom = 20;
constexpr int chooserHelpTopic = 6;

struct ChooserColours {
  uint8_t frame, directory, file, current;
};

ChooserColours chooserColours(const core::ColourSet& c) {
  return {attr(c.menuHotFg, c.panelBg), attr(c.highlightFg, c.panelBg),
          attr(c.panelFg, c.panelBg), attr(c.alertFg, c.alertBg)};
}

// The name as the screen can show it, cut to 12 with "~" as the mark of a
// longer name.
std::string displayName(const std::string& name) {
  std::string out = platform::fromHostName(name);
  // A 15-character name becomes its first 11 characters and "~", 12 in all, the width the cell
  // keeps for a name.
  if (out.size() > 12) out = out.substr(0, 11) + "~";
  return out;
}

// With five columns, entry 1 is at (8, 5), entry 5 at (60, 5), entry 6 starts the next row at (8,
// 6) and entry 75, the last of a page, lands at (60, 19).
int entryColumn(int n) { return 13 * ((n - 1) % chooserColumns + 1) - 5; }
int entryRow(int n) { return (n + 4) / chooserColumns + 4; }

const platform::DirEntry& entryOf(const FileChooser& fc, int n) {
  // n counts from 1 on the current page, so entry 1 of page 2 is kept[75].
  return fc.kept[size_t((fc.page - 1) * chooserPageSize + n - 1)];
}

void drawEntry(core::ProgramState& st, const FileChooser& fc, int n, bool highlighted) {
  if (n < 1 || n > fc.count) return;
  const auto& e = entryOf(fc, n);
  ChooserColours cc = chooserColours(st.screen.colours);
  // Both forms come to 14 characters, so the highlight covers the same width for a directory as
  // for a file.
  std::string text = e.isDirectory ? " /" + report::padRight(displayName(e.name), 12)
                                   : " " + report::padRight(displayName(e.name), 13);
  uint8_t a = highlighted ? cc.current : e.isDirectory ? cc.directory : cc.file;
  screen::writeString(st.screen, entryColumn(n), entryRow(n), a, text);
}

void drawStatusLegend(core::ProgramState& st) {
  auto& s = st.screen;
  const auto& c = s.colours;
  int row = s.lines;
  // The key glyphs are written afterwards in their own colour, each ending just before its dash:
  // columns 22..25 before "-Choose" at 26, 35..37 before "-Select" at 38, "Esc" at 47..49 before
  // "-Abort" at 50.
  screen::writeString(s, 26, row, c.statusAttr, "-Choose     -Select     -Abort");
  uint8_t keys = attr(c.highlightFg, c.panelBg);
  screen::writeString(s, 22, row, keys, "\x18\x19\x1A\x1B");
  screen::writeString(s, 35, row, keys, "\x3C\xC4\xD9");
  screen::writeString(s, 47, row, keys, "Esc");
}

// A directory that is not there is a path not found, not a file; one the user
// may not read says so in words.
void reportDirectoryError(core::ProgramState& st, int err) {
  int code = err == ENOENT ? 3 : report::ioCodeFromErrno(err);
  // Code 5 shows its own message instead of going through checkIo, but still leaves the code in
  // st.ioResult.
  if (code == 5) {
    st.ioResult = code;
    report::showErrorWindow(st, "Access denied - Directory cannot be read");
    return;
  }
  report::checkIo(st, code);
}

std::string titleOf(const std::string& hostDirectory) {
  const std::string directory = platform::fromHostName(hostDirectory);
  // The frame has room for 54 characters of path; a longer one shows its end.
  constexpr size_t room = 54;
  if (directory.size() <= room) return " Directory " + directory + " ";
  // A 60-character path shows as "..." and its last 51 characters, 54 in all.
  return " Directory ..." + directory.substr(directory.size() - (room - 3)) + " ";
}

}  // namespace

bool isDataFileName(const std::string& name) {
  static const char* const kExtensions[] = {".DAT", ".CSV", ".TXT", ".DBF",
                                            ".SPS", ".SYS", ".WKS", ".WK1",
                                            ".SAV", ".ZSAV", ".POR", ".DTA",
                                            ".SAS7BDAT", ".XPT"};
  size_t dot = name.rfind('.');
  // No dot, or a dot only at the start as in ".csv", means no extension; otherwise only the text
  // after the last dot counts, so "a.b.csv" is a data file and "x.csv.bak" is not.
  if (dot == std::string::npos || dot == 0) return false;
  std::string ext = name.substr(dot);
  for (char& ch : ext) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return std::find(std::begin(kExtensions), std::end(kExtensions), ext) != std::end(kExtensions);
}

// Right and Left step through the entries in reading order and wrap at the ends. Down takes the
// same column one row lower or, past its bottom, the top of the next column, the last column
// wrapping to the first; Up mirrors this onto the previous column's bottom entry. With count 12:
// Down from 9 gives 5, Down from 10 gives 1, Up from 1 gives 10.
int moveInGrid(int k, int current, int count) {
  if (count < 1) return current;
  int column = (current - 1) % chooserColumns + 1;
  switch (k) {
    case key::Right: return current < count ? current + 1 : 1;
    case key::Left: return current > 1 ? current - 1 : count;
    case key::Down: {
      if (current + chooserColumns <= count) return current + chooserColumns;
      int next = column == chooserColumns ? 1 : column + 1;
      return next <= count ? next : 1;
    }
    case key::Up: {
      if (current > chooserColumns) return current - chooserColumns;
      int previous = column == 1 ? chooserColumns : column - 1;
      // With count 3 and current 1, column 5 holds nothing, so Up goes to entry 3.
      if (previous > count) return count;  // that column is empty: the last entry
      int n = previous;
      while (n + chooserColumns <= count) n += chooserColumns;
      return n;
    }
    default: return current;
  }
}

int changeToDirectory(const std::string& path) { return platform::changeDirectory(path); }

int readChooserDirectory(FileChooser& fc) {
  std::vector<platform::DirEntry> all;
  int err = platform::listDirectory(fc.directory, all);
  // kept is emptied even when the listing fails; the filter keeps the listing's order and passes
  // every entry marked as a directory.
  fc.kept.clear();
  for (auto& e : all)
    if (e.isDirectory || isDataFileName(e.name)) fc.kept.push_back(std::move(e));
  return err;
}

void showChooserPage(core::ProgramState& st, FileChooser& fc, int page) {
  auto& s = st.screen;
  ChooserColours cc = chooserColours(s.colours);
  screen::drawBox(s, frameLeft, frameTop, frameRight, frameBottom, cc.frame & 15, cc.frame >> 4, 1);
  // At least one page even when nothing was kept, so an empty directory shows page 1 with count 0.
  // With 160 entries there are 3 pages, and page 3 starts at index 150 with count 10 and more
  // false.
  int pages = std::max(1, int((fc.kept.size() + chooserPageSize - 1) / chooserPageSize));
  fc.page = std::clamp(page, 1, pages);
  int first = (fc.page - 1) * chooserPageSize;
  fc.count = std::min(chooserPageSize, int(fc.kept.size()) - first);
  fc.more = first + fc.count < int(fc.kept.size());
  screen::writeString(s, frameLeft + 1, frameTop, cc.frame, titleOf(fc.directory));
  for (int n = 1; n <= fc.count; ++n) drawEntry(st, fc, n, false);
  if (fc.count == 0) {
    const std::string none = "*** NO FILES ***";
    // The 16-character notice starts at 8 + 49 / 2 = 32, centred in 65 columns from column 8.
    screen::writeString(s, 8 + int(65 - none.size()) / 2, 7, cc.file, none);
  }
  // When the page opens with "..", the highlight starts on the entry after it.
  fc.current = fc.count >= 2 && entryOf(fc, 1).name == ".." ? 2 : 1;
  if (fc.count > 0) drawEntry(st, fc, fc.current, true);
  drawStatusLegend(st);
  std::string paging = fc.page > 1 && fc.more ? " PgUp/PgDn "
                       : fc.more              ? " PgDn "
                       : fc.page > 1          ? " PgUp "
                                              : "";
  // The hint ends at column 73, just left of the frame's corner; on a single page it is empty.
  screen::writeString(s, 74 - int(paging.size()), frameBottom, cc.frame, paging);
}

std::string runFileChooser(core::ProgramState& st, std::string& directory) {
  FileChooser fc;
  fc.directory = directory;
  if (fc.directory.empty() || fc.directory[0] != '/')
    fc.directory = platform::currentDirectory() + fc.directory;
  fc.directory = platform::normalDirectory(fc.directory);
  int err = changeToDirectory(fc.directory);
  if (err == 0) err = readChooserDirectory(fc);
  // On failure the caller's directory is left untouched and the empty text is returned.
  if (err != 0) {
    reportDirectoryError(st, err);
    return "";
  }
  directory = fc.directory;
  showChooserPage(st, fc, 1);
  std::string result;
  while (true) {
    int k = screen::readKey(st.screen);
    // An empty page takes no movement; only Enter or Esc leave, both as an escape.
    if (fc.count == 0) {
      result = chooserEscaped;
      if (k == key::Enter || k == key::Escape) break;
      continue;
    }
    // The entry is drawn plain first and highlighted again after the key, wherever current has
    // moved.
    drawEntry(st, fc, fc.current, false);
    if (k == key::Escape) {
      result = chooserEscaped;
      break;
    }
    if (k == key::Enter) {
      const auto& e = entryOf(fc, fc.current);
      if (!e.isDirectory) {
        // Only the bare name is returned; directory already holds where it lives.
        result = e.name;
        break;
      }
      FileChooser next;
      // The path as the user walked it: ".." leaves the directory entered last,
      // even when that was a link.
      next.directory = e.name == ".." ? platform::parentDirectory(fc.directory)
                                      : fc.directory + e.name + "/";
      int code = changeToDirectory(next.directory);
      if (code == 0) {
        code = readChooserDirectory(next);
        // The change worked but the read did not, so the working directory goes back to the one
        // still shown.
        if (code != 0) changeToDirectory(fc.directory);  // stay where the user was
      }
      if (code == 0) {
        fc = std::move(next);
        directory = fc.directory;
        showChooserPage(st, fc, 1);
      } else {
        reportDirectoryError(st, code);
      }
    } else if (k == key::F1) {
      showHelp(st, chooserHelpTopic);
    } else if (k == key::F2) {
      browseReport(st);
    } else if (k == key::PgDn) {
      if (fc.more) showChooserPage(st, fc, fc.page + 1);
    } else if (k == key::PgUp) {
      if (fc.page > 1) showChooserPage(st, fc, fc.page - 1);
    } else {
      fc.current = moveInGrid(k, fc.current, fc.count);
    }
    drawEntry(st, fc, fc.current, true);
  }
  return result;
}

bool openFileCommand(core::ProgramState& st) {
  std::string home = platform::currentDirectory();
  // The option holds the directory as typed, in the console's characters.
  std::string directory = platform::toHostText(st.options.dataDirectory.str());
  std::string name = runFileChooser(st, directory);
  // The working directory is put back whatever the chooser did, unless the start one came back
  // empty.
  if (!home.empty()) changeToDirectory(home);
  restoreMenuScreen(st);
  if (name.empty() || name == chooserEscaped) return false;
  // The chooser's final directory joined with the name gives the path to open; askLotusRange goes
  // along to the opener.
  return data::openDataFile(st, directory + name, askLotusRange);
}

}  // namespace ui
