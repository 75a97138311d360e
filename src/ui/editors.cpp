/*
 * Provides the keyboard editors that the option dialogs run for each field, plus the words and
 * list entries those editors show. editText is the line editor beneath the integer, long-integer
 * and real editors. Each of those narrows the accepted characters through CharsScope, converts the
 * edited text, and re-runs editText until the value passes its range or Esc is pressed. Toggles
 * and lists read keys on their own. All editors share st.ui.dialog, in particular the accepted
 * character set, insert mode and lastKey (the key that ended the edit); Esc sets
 * st.dialogCancelled, and F1..F3 go to st.dialogHotKeyHook without leaving the field.
 */
#include "ui/editors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/constants.h"
#include "core/estimator_table.h"
#include "report/io_errors.h"
#include "report/number_format.h"
#include "report/text_ops.h"
#include "platform/terminal.h"
#include "screen/screen.h"

namespace ui {

namespace {

namespace k = screen::key;

// First words of the 13 kinds, then the second words, exactly as displayed.
const std::array<const char*, 14> firstWords = {
    "",           "No ",      "Dichotomies", "Responses  ", "AND",         "Value      ",
    "Listwise",   "1-tailed", "Simple",      "Paired     ", "2 samples",   "Contingency",
    "Horizontal", "LPT"};
// Each second word is exactly as long as the first word of its kind, spaces included, so redrawing
// a toggle over the other word leaves no stray characters. Index 0 is unused because kinds start
// at 1.
const std::array<const char*, 14> secondWords = {
    "",           "Yes",      "Multiple   ", "Respondants", "OR ",         "Frequencies",
    "Pairwise",   "2-tailed", "Mixte ",      "Independent", "Extended ",   "Inter-rater",
    "Vertical  ", "COM"};

// After the 27 estimators: the entry modes (28, 29) and the printer devices (31..35).
const std::array<const char*, 8> otherEntries = {"FILE", "KEYBOARD", "",     "LPT1",
                                                 "LPT2", "LPT3",     "COM1", "COM2"};

// Colours of the editors: input while a field is edited, normal once it is left, highlight for the
// list marker, and the alert pair for the chosen line of a pick list.
uint8_t inputAttr(const core::ProgramState& st) {
  return screen::attr(st.screen.colours.inputFg, st.screen.colours.panelBg);
}
uint8_t normalAttr(const core::ProgramState& st) {
  return screen::attr(st.screen.colours.panelFg, st.screen.colours.panelBg);
}
uint8_t highlightAttr(const core::ProgramState& st) {
  return screen::attr(st.screen.colours.highlightFg, st.screen.colours.panelBg);
}
uint8_t selectionAttr(const core::ProgramState& st) {
  return screen::attr(st.screen.colours.alertFg, st.screen.colours.alertBg);
}

// Only a..z are shifted, by 32, so extended key codes and accented letters pass unchanged.
int capital(int key) { return key >= 'a' && key <= 'z' ? key - 32 : key; }

bool isHotKey(int key) { return key == k::F1 || key == k::F2 || key == k::F3; }

// The dialogs hand the hook the raw scan code (59..61).
void callHotKey(core::ProgramState& st, int key) {
  // With no hook set, a hot key does nothing. Otherwise the hook receives the scan code together
  // with the current menu and item.
  if (st.dialogHotKeyHook)
    st.dialogHotKeyHook(k::scanCode(key), st.currentMenu, st.currentItem);
}

// Keys read as codes from 176 up (and Shift-Tab) are extended keys; the codes
// 128..175 below them are typed characters of the console's set.
bool isExtended(int key) { return key >= 176 || key == k::ShiftTab; }

// Cuts the text to width and pads it with blanks, so a shorter new value fully covers a longer old
// one on screen.
std::string fitted(const std::string& text, int width) {
  std::string t = text.substr(0, size_t(std::max(width, 0)));
  return report::padRight(t, width);
}

// Whole-text conversions; false when the text is not a number.
bool toLong(const std::string& text, long long& out) {
  // strtoll reports overflow through errno, and end must reach the terminator, so "12a" or a lone
  // "-" is rejected.
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

// Beside what can be typed, a value shown in floating-point form ("1.500E+10")
// converts back as it stands.
bool toDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  // Only sign, point, digit and exponent characters pass, so strtod never sees forms such as
  // "inf", "nan" or hex.
  for (char c : text)
    if (!(c == '-' || c == '.' || c == 'E' || c == '+' || (c >= '0' && c <= '9'))) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == '\0';
}

// The editors that set their own characters put the general set back after.
struct CharsScope {
  core::ProgramState& st;
  // The set is replaced for the editor's whole run; the destructor restores the general set on
  // every way out, including break and return.
  CharsScope(core::ProgramState& s, const std::string& chars) : st(s) {
    setAcceptedChars(st, chars);
  }
  ~CharsScope() { setGeneralChars(st); }
};

// Length of the widest entry text among first..last; an entry with no text counts as 0.
int longestEntry(int first, int last) {
  size_t n = 0;
  for (int e = first; e <= last; ++e) n = std::max(n, listEntry(e).size());
  return int(n);
}

}  // namespace

// Any nonzero value gives the second word. A kind outside 1..13 gives an empty word.
std::string choiceWord(int kind, int value) {
  if (kind < 1 || kind > 13) return "";
  return value ? secondWords[size_t(kind)] : firstWords[size_t(kind)];
}

std::string listEntry(int n) {
  if (core::isEstimator(n)) return core::estimatorName(n);
  return n > core::lastEstimator && n <= 35 ? otherEntries[size_t(n - core::lastEstimator - 1)] : "";
}

void setAcceptedChars(core::ProgramState& st, const std::string& chars) {
  auto& a = st.ui.dialog.accepted;
  // The whole set is replaced by the bytes of chars. editText tests it by key code, so only codes
  // 0..255 can ever be accepted.
  a.reset();
  for (unsigned char c : chars) a.set(c);
}

void setGeneralChars(core::ProgramState& st) {
  auto& a = st.ui.dialog.accepted;
  a.reset();
  // Printable ASCII plus the console's codes 128..175, which lie below the extended keys.
  for (int c = 32; c <= 175; ++c) a.set(size_t(c));
}

std::string hostPathChars() {
  // Starts from digits, both cases of ASCII letters and the path punctuation, then adds accented
  // letters. The Shift-Tab code inside the first accented range is left out, so it is never a
  // typed character.
  std::string s = "/.-_0123456789";
  for (char c = 'A'; c <= 'Z'; ++c) s += c;
  for (char c = 'a'; c <= 'z'; ++c) s += c;
  // Accented letters below 176: codes from there on (and 143, Å) are the
  // extended keys'.
  for (int c = 0x80; c <= 0x9A; ++c)  // Ç ü é .. Ö Ü
    if (c != k::ShiftTab) s += char(c);
  for (int c = 0xA0; c <= 0xA5; ++c) s += char(c);  // á í ó ú ñ Ñ
  return s;
}

int32_t clockSeed() {
  using namespace std::chrono;
  // Packs the local time into a seed: the low 16 bits hold hour*256+minute and the high 16 bits
  // hold second*256+hundredths. At 13:45:07.38 the low half is 3373, the high half 1830, and the
  // seed is 1830*65536+3373 = 119934253. The high half is at most 59*256+99 = 15203, so the result
  // is never negative.
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  int hundredths = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000) / 10;
  uint32_t low = uint32_t(tm.tm_hour * 256 + tm.tm_min);
  uint32_t high = uint32_t(tm.tm_sec * 256 + hundredths);
  return int32_t((high << 16) | low);
}

void editText(core::ProgramState& st, std::string& text, int column, int row, int width) {
  auto& d = st.ui.dialog;
  auto& s = st.screen;
  // An editor that never set its characters gets the general set; one that did keeps its own.
  if (d.accepted.none()) setGeneralChars(st);
  st.dialogCancelled = false;
  // Saved before truncation, so Esc restores the text exactly as it came in.
  const std::string entry = text;
  if (int(text.size()) > width) text.resize(size_t(width));
  // p is the 1-based cursor cell and never passes width. At the last cell, each typed character
  // lands in that cell again, replacing the old one in overwrite mode or pushing it out in insert
  // mode.
  int p = 1;
  d.keystrokes = 0;
  // With typingReplaces set, the first accepted character clears the old text (type-over).
  // Backspace or any extended key other than a hot key cancels that first.
  bool untouched = d.typingReplaces;
  for (;;) {
    screen::writeString(s, column, row, inputAttr(st), fitted(text, width));
    screen::gotoCell(s, column + p - 1, row);
    if (d.insertMode)
      screen::cursorInsert(s);
    else
      screen::cursorNormal(s);
    int key = screen::readKey(s);
    ++d.keystrokes;
    // Applied before the exit keys and the accepted set are tested.
    if (d.upperCase) key = capital(key);
    d.lastKey = key;
    // These keys end the edit; lastKey tells the caller which one was used.
    if (key == k::Tab || key == k::Enter || key == k::ShiftTab || key == k::Escape) break;
    if (key == k::Backspace) {
      untouched = false;
      if (p > 1) {
        --p;
        // Deletes the character left of the old cursor cell and moves onto that cell.
        if (p <= int(text.size())) text.erase(size_t(p - 1), 1);
      }
      continue;
    }
    if (isExtended(key)) {
      if (!isHotKey(key)) untouched = false;
      if (isHotKey(key)) callHotKey(st, key);
      else if (key == k::F5 && d.currentField == 72) {
        // F5 in the seed field (72) fills in a seed from the clock, passed through the terminal's
        // clockSeedThrough and trimmed to the field width, with the cursor put back at the start.
        text = std::to_string(
            int32_t(platform::clockSeedThrough(s.terminal, uint32_t(clockSeed()))));
        if (int(text.size()) > width) text.resize(size_t(width));
        p = 1;
      } else if (key == k::Home) p = 1;
      else if (key == k::End) p = std::min(int(text.size()) + 1, width);
      else if (key == k::Left) {
        if (p > 1) --p;
      } else if (key == k::Right) {
        // Right stops one cell past the text and never goes beyond the last cell.
        if (p < width && p <= int(text.size())) ++p;
      } else if (key == k::Ins) d.insertMode = !d.insertMode;
      else if (key == k::Del) {
        if (p <= int(text.size())) text.erase(size_t(p - 1), 1);
      } else if (key == k::F10 || key == k::Up || key == k::Down) break;
      else if ((key == k::PgUp || key == k::PgDn) && d.pageKeysEndEdit) break;
      // Other extended keys are ignored, and so are PgUp and PgDn unless pageKeysEndEdit is set.
      continue;
    }
    // Characters outside the accepted set are dropped silently; codes 128..175 arrive here as
    // typed characters.
    if (key >= 0 && key < 256 && d.accepted.test(size_t(key))) {
      char c = char(key);
      if (untouched) {
        text.clear();
        p = 1;
        untouched = false;
      }
      if (d.insertMode) {
        text.insert(size_t(std::min(p - 1, int(text.size()))), 1, c);
        // When the field is full, it loses its last character to make room for the inserted one.
        if (int(text.size()) > width) text.resize(size_t(width));
      } else if (p <= int(text.size())) {
        text[size_t(p - 1)] = c;
      } else {
        text += c;
      }
      if (p < width) ++p;
    }
  }
  // Esc brings back the text as it came in and tells the caller through dialogCancelled.
  if (d.lastKey == k::Escape) {
    text = entry;
    st.dialogCancelled = true;
  }
  // Redrawn in the normal colour so that the field no longer looks active.
  screen::writeString(s, column, row, normalAttr(st), fitted(text, width));
  screen::cursorHidden(s);
}

void editInteger(core::ProgramState& st, int16_t& value, int minimum, int maximum, int column,
                 int row) {
  // Width is the longer of the two bounds written out, sign included: -9999..9999 gives 5 cells
  // and 60..255 gives 3.
  int width = int(std::max(std::to_string(minimum).size(), std::to_string(maximum).size()));
  CharsScope chars(st, "-0123456789");
  for (;;) {
    // Each pass starts from the stored value, so after an error the old value is shown again, not
    // the rejected text.
    std::string text = std::to_string(value);
    editText(st, text, column, row, width);
    long long v = 0;
    bool converted = toLong(text, v);
    if (converted && v >= minimum && v <= maximum) value = int16_t(v);
    // What does not convert leaves the value as it was.
    bool inRange = converted ? (v >= minimum && v <= maximum)
                             : (value >= minimum && value <= maximum);
    // On Esc, editText has already restored the text, which converts back to the unchanged value.
    if (st.dialogCancelled) break;
    // An out-of-range value, whether typed or kept, shows the valid range and edits again. For
    // example, 150 in Number (2..100) keeps the old value and reopens the field.
    if (!inRange) {
      report::showErrorWindow(st, "Illegal value - Valid range " + std::to_string(minimum) +
                                      " to " + std::to_string(maximum));
      continue;
    }
    // Text that does not convert while the old value is in range (an empty field or a lone "-")
    // re-edits without a message.
    if (converted) break;
  }
}

int32_t editLongInteger(core::ProgramState& st, int32_t value, int column, int row,
                        int32_t minimum, int32_t maximum) {
  // Digits only, in a fixed width of 11 cells.
  CharsScope chars(st, "0123456789");
  for (;;) {
    // 0 is shown as an empty field, and an empty field converts to 0 because v keeps its initial
    // 0.
    std::string text = value == 0 ? "" : std::to_string(value);
    editText(st, text, column, row, 11);
    long long v = 0;
    bool converted = text.empty() || toLong(text, v);
    if (!converted) continue;
    // 0 is accepted whatever the range. With Sample size 10..20000, typing 5 brings the range
    // message, while clearing the field gives 0 and is taken.
    bool inRange = v == 0 || (v >= minimum && v <= maximum);
    if (inRange) value = int32_t(v);
    if (st.dialogCancelled || (inRange && converted)) break;
    report::showErrorWindow(st, "Illegal value - Valid range " + std::to_string(minimum) +
                                    " to " + std::to_string(maximum));
  }
  // A result of 0 leaves the cell blank, matching how 0 is shown on entry.
  if (value == 0) screen::writeString(st.screen, column, row, normalAttr(st), fitted("", 11));
  return value;
}

void editReal(core::ProgramState& st, double& value, int decimals, int column, int row,
              double minimum, double maximum) {
  CharsScope chars(st, "-.0123456789");
  // The value as first shown, trimmed; every retry starts from this text again, not from the
  // rejected text.
  const std::string shown = report::trimBlanks(report::formatNumberLeft(st, value, 10, decimals));
  for (;;) {
    std::string text = shown;
    editText(st, text, column, row, 10);
    text = report::trimBlanks(text);
    if (st.dialogCancelled) break;
    // A cleared field stores the system-missing value and skips the range check.
    if (text.empty()) {
      value = core::systemMissing;
      break;
    }
    // A field passed through keeps its value, not the rounded digits it shows.
    double v = value;
    // Changed text that does not convert re-edits without a message.
    if (text != shown && !toDouble(text, v)) continue;
    if (v >= minimum && v <= maximum) {
      value = v;
      break;
    }
    report::showErrorWindow(st, "The value must be between " +
                                    report::formatNumberLeft(st, minimum, 6, 2) + " and " +
                                    report::formatNumberLeft(st, maximum, 6, 2));
  }
  // A missing value is not redrawn, so the blank cells that editText wrote stay as they are.
  if (value != core::systemMissing)
    screen::writeString(st.screen, column, row, normalAttr(st),
                        report::formatNumberLeft(st, value, 10, decimals));
}

void editToggle(core::ProgramState& st, int column, int row, uint8_t& value, int kind) {
  auto& d = st.ui.dialog;
  auto& s = st.screen;
  // The keys that choose directly are the first letters of the two words: N/Y for kind 1, 1/2 for
  // direction (7), H/V for orientation (12). When both words start alike, as Responses/Respondants
  // (kind 3) do, that letter picks the second word because letter1 is tested first, and only Space
  // reaches the first word.
  const int letter0 = capital(static_cast<unsigned char>(choiceWord(kind, 0)[0]));
  const int letter1 = capital(static_cast<unsigned char>(choiceWord(kind, 1)[0]));
  screen::cursorHidden(s);
  for (;;) {
    screen::writeString(s, column, row, inputAttr(st), choiceWord(kind, value ? 1 : 0));
    int key = capital(screen::readKey(s));
    d.lastKey = key;
    if (isHotKey(key)) {
      callHotKey(st, key);
      continue;
    }
    // Space flips the value and stays in the field; a matching letter sets the value and leaves.
    if (key == k::Space) {
      value = value ? 0 : 1;
      continue;
    }
    if (key == letter1) {
      value = 1;
      break;
    }
    if (key == letter0) {
      value = 0;
      break;
    }
    // Unlike in editText, Backspace also ends the toggle; keys not handled above are ignored.
    if (key == k::Backspace || key == k::Tab || key == k::Enter || key == k::ShiftTab ||
        key == k::Escape || key == k::F10 || key == k::Up || key == k::Down)
      break;
    // A condition typed on the Selection switch would be lost: say where it goes.
    if (d.currentField == 20 && key > ' ' && key < 127)
      report::showErrorWindow(st, "Selection takes Y or N; type the condition below");
  }
  if (d.lastKey == k::Escape) st.dialogCancelled = true;
  screen::writeString(s, column, row, normalAttr(st), choiceWord(kind, value ? 1 : 0));
}

void editListChoice(core::ProgramState& st, int column, int row, int first, int last,
                    uint8_t& value, bool openAtOnce) {
  auto& d = st.ui.dialog;
  auto& s = st.screen;
  // One cell beyond the longest entry holds the marker character drawn after the value.
  int width = longestEntry(first, last) + 1;
  // The list opens 15 columns right of the value but never starts after column 53. Its top moves
  // up so that top + (last - first) is at most 22; for entries 1..20 on row 12, 13 + 19 = 32
  // exceeds 22, so top becomes 22 - 19 = 3.
  int left = std::min(column + 15, 53);
  int top = row + 1;
  if (row + 1 + (last - first) > 22) top = 22 - (last - first);
  // With openAtOnce the field line is skipped and the editor returns straight after the pick.
  // lastKey is left as the list's last key, and dialogCancelled is not touched.
  if (openAtOnce) {
    pickFromList(st, left, top, first, last, value);
    return;
  }
  screen::cursorHidden(s);
  for (;;) {
    screen::writeString(s, column, row, inputAttr(st), fitted(listEntry(value), width));
    screen::writeString(s, column + width, row, highlightAttr(st), "\x1A");
    int key = capital(screen::readKey(s));
    d.lastKey = key;
    // Right opens the pick list; any key other than a hot key or an exit key is ignored, so the
    // value changes only through the list.
    if (isHotKey(key)) callHotKey(st, key);
    else if (key == k::Right) pickFromList(st, left, top, first, last, value);
    else if (key == k::Backspace || key == k::Tab || key == k::Enter || key == k::ShiftTab ||
             key == k::Escape || key == k::F10 || key == k::Up || key == k::Down)
      break;
  }
  if (d.lastKey == k::Escape) st.dialogCancelled = true;
  screen::writeString(s, column, row, normalAttr(st), fitted(listEntry(value), width));
}

void pickFromList(core::ProgramState& st, int left, int top, int first, int last,
                  uint8_t& value) {
  auto& d = st.ui.dialog;
  auto& s = st.screen;
  const auto& c = s.colours;
  int longest = longestEntry(first, last);
  // The box is three columns wider than the longest entry and two rows taller than the number of
  // entries, leaving room for the frame and a blank on each side of every line.
  screen::openBox(s, left, top, left + longest + 3, top + (last - first) + 2, c.panelFg,
                  c.panelBg, 1);
  screen::cursorHidden(s);
  // A value outside first..last preselects the first entry.
  int current = value >= first && value <= last ? value : first;
  for (;;) {
    for (int e = first; e <= last; ++e)
      screen::writeString(s, left + 1, top + 1 + (e - first),
                          e == current ? selectionAttr(st) : normalAttr(st),
                          fitted(" " + listEntry(e), longest + 2));
    int key = screen::readKey(s);
    d.lastKey = key;
    // Up and Down wrap around at both ends.
    if (key == k::Down) current = current == last ? first : current + 1;
    else if (key == k::Up) current = current == first ? last : current - 1;
    else if (isHotKey(key)) callHotKey(st, key);
    else if (key == k::Enter) {
      // Only Enter stores the choice; Esc closes the list with the value as it was.
      value = uint8_t(current);
      break;
    } else if (key == k::Escape) break;
  }
  screen::closeBox(s);
}

}  // namespace ui
