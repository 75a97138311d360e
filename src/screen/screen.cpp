/*
 * Keeps an in-memory grid of 80-column cells, s.lines rows deep, which the drawing calls edit and
 * present hands to the terminal. Boxes push the rectangle they cover, with the cursor, onto a
 * stack that closeBox pops in reverse order. Pages keep whole-screen copies in slots 1..6. Key
 * reading turns raw terminal keys into the program's codes, runs the idle hook while no key waits,
 * and lets the after-key hook rewrite each code.
 */
#include "screen/screen.h"

#include <algorithm>

#include "platform/terminal.h"

namespace screen {

namespace {
bool inside(const ScreenState& s, int col, int row) {
  return col >= 1 && col <= 80 && row >= 1 && row <= s.lines;
}
core::Cell& at(ScreenState& s, int col, int row) {
  // Row-major index with no bounds check, so callers test inside first.
  return s.cells[size_t(row - 1) * 80 + size_t(col - 1)];
}
void resize(ScreenState& s, int lines) {
  s.lines = lines;
  // Resizing discards all contents and resets the window to the full height.
  s.cells.assign(size_t(lines) * 80, core::Cell{' ', 0x07});
  s.windowTop = 1;
  s.windowBottom = lines;
}
}  // namespace

core::ColourSet colourSet(bool mono) {
  using namespace colour;
  if (mono)
    return core::ColourSet{Black, White, White, LightGrey, Black, LightGrey, attr(LightGrey, Black),
                           Black, Black, Black, LightGrey, White, Black};
  return core::ColourSet{LightGrey, Black, Red, Yellow, White, Black, attr(Black, LightGrey),
                         Cyan, Blue, LightGrey, Black, Red, White};
}

void initScreen(ScreenState& s, platform::Terminal* terminal, bool monochrome) {
  s.terminal = terminal;
  s.monochrome = monochrome;
  s.colours = colourSet(monochrome);
  resize(s, 25);
  s.startLines = 25;
  s.boxes.clear();
  for (auto& p : s.pages) p = core::ScreenPage{};
  s.cursorX = s.cursorY = 1;
  s.cursorShape = core::CursorShape::Normal;
  s.idleHook = nullptr;
  s.afterKeyHook = nullptr;
}

void writeString(ScreenState& s, int col, int row, uint8_t attribute, const std::string& text) {
  if (row < 1 || row > s.lines) return;
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + int(i);
    // Text is clipped before column 1 and after column 80 but never wraps; the row check above
    // covers rows.
    if (c > 80) break;
    if (c < 1) continue;
    at(s, c, row) = core::Cell{uint8_t(text[i]), attribute};
  }
}

void setAttributes(ScreenState& s, int col, int row, uint8_t attribute, int count) {
  for (int i = 0; i < count; ++i)
    if (inside(s, col + i, row)) at(s, col + i, row).attr = attribute;
}

void clearArea(ScreenState& s, int x1, int y1, int x2, int y2, int fg, int bg) {
  // Clamping x2 only shortens the loop; inside still filters every cell.
  x2 = std::min(x2, 80);
  for (int r = y1; r <= y2; ++r)
    for (int c = x1; c <= x2; ++c)
      if (inside(s, c, r)) at(s, c, r) = core::Cell{' ', attr(fg, bg)};
}

void drawFrame(ScreenState& s, int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  static const uint8_t glyphs[3][6] = {{' ', ' ', ' ', ' ', ' ', ' '},
                                       {218, 191, 192, 217, 196, 179},
                                       {201, 187, 200, 188, 205, 186}};
  // Style 0 draws a frame of blanks, 1 single lines, 2 double lines; other values clamp to 0 or 2.
  const uint8_t* g = glyphs[std::clamp(style, 0, 2)];
  uint8_t a = attr(fg, bg);
  auto put = [&](int c, int r, uint8_t ch) {
    if (inside(s, c, r)) at(s, c, r) = core::Cell{ch, a};
  };
  for (int c = x1 + 1; c < x2; ++c) {
    put(c, y1, g[4]);
    put(c, y2, g[4]);
  }
  for (int r = y1 + 1; r < y2; ++r) {
    put(x1, r, g[5]);
    put(x2, r, g[5]);
  }
  put(x1, y1, g[0]);
  put(x2, y1, g[1]);
  put(x1, y2, g[2]);
  put(x2, y2, g[3]);
}

void drawBox(ScreenState& s, int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  drawFrame(s, x1, y1, x2, y2, fg, bg, style);
  clearArea(s, x1 + 1, y1 + 1, x2 - 1, y2 - 1, fg, bg);
}

void openBox(ScreenState& s, int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  // The rectangle is saved before drawing, so closeBox restores what lay underneath, together with
  // the cursor.
  s.boxes.push_back(core::SavedBox{x1, y1, x2, y2, saveRect(s, x1, y1, x2, y2), s.cursorX, s.cursorY});
  drawBox(s, x1, y1, x2, y2, fg, bg, style);
}

void closeBox(ScreenState& s) {
  if (s.boxes.empty()) return;
  core::SavedBox b = std::move(s.boxes.back());
  s.boxes.pop_back();
  restoreRect(s, b.x1, b.y1, b.x2, b.y2, b.cells);
  s.cursorX = b.cursorX;
  s.cursorY = b.cursorY;
}

std::vector<core::Cell> saveRect(const ScreenState& s, int x1, int y1, int x2, int y2) {
  std::vector<core::Cell> buf;
  // Saves row by row, left to right; off-screen cells come back as a blank with attribute 0x07, so
  // a non-empty rectangle always yields (x2-x1+1)*(y2-y1+1) cells.
  for (int r = y1; r <= y2; ++r)
    for (int c = x1; c <= x2; ++c) buf.push_back(cellAt(s, c, r));
  return buf;
}

void restoreRect(ScreenState& s, int x1, int y1, int x2, int y2,
                 const std::vector<core::Cell>& buffer) {
  size_t k = 0;
  for (int r = y1; r <= y2; ++r)
    for (int c = x1; c <= x2; ++c, ++k)
      if (k < buffer.size() && inside(s, c, r)) at(s, c, r) = buffer[k];
}

void moveRect(ScreenState& s, int x1, int y1, int x2, int y2, int x, int y) {
  std::vector<core::Cell> buf = saveRect(s, x1, y1, x2, y2);
  for (int r = y1; r <= y2; ++r)
    for (int c = x1; c <= x2; ++c)
      if (inside(s, c, r)) at(s, c, r).ch = ' ';
  // The source is blanked (characters only, attributes kept) before the copy is written, so an
  // overlapping target still receives the saved cells rather than the blanks.
  restoreRect(s, x, y, x + (x2 - x1), y + (y2 - y1), buf);
}

void savePage(ScreenState& s, int page) {
  if (page < 1 || page > 6) return;
  core::ScreenPage& p = s.pages[size_t(page)];
  p.cells = s.cells;
  p.lines = s.lines;
  p.cursorX = s.cursorX;
  p.cursorY = s.cursorY;
}

void restoreFromPage(ScreenState& s, int page, int x1, int y1, int x2, int y2, int x, int y) {
  if (page < 1 || page > 6) return;
  const core::ScreenPage& p = s.pages[size_t(page)];
  if (p.cells.empty()) return;
  for (int r = y1; r <= y2 && r <= p.lines; ++r)
    for (int c = x1; c <= x2 && c <= 80; ++c) {
      int tc = x + (c - x1), tr = y + (r - y1);
      // Source rows are bounded by the page's own line count and targets by the current screen, so
      // a page saved in 50-line mode copies onto 25 lines with clipping.
      if (inside(s, tc, tr) && r >= 1 && c >= 1) at(s, tc, tr) = p.cells[size_t(r - 1) * 80 + (c - 1)];
    }
}

std::string replicate80(char c, int n) {
  // Counts above 80 give a single character, not a clipped run; negative counts give an empty
  // string.
  if (n > 80) return std::string(1, c);
  return std::string(size_t(std::max(n, 0)), c);
}

void scrollUp(ScreenState& s, int x1, int y1, int x2, int y2, uint8_t attribute) {
  // Each row takes the one below it, top row first, so no row is read after it has been
  // overwritten.
  for (int r = y1; r < y2; ++r)
    for (int c = x1; c <= x2; ++c)
      if (inside(s, c, r) && inside(s, c, r + 1)) at(s, c, r) = at(s, c, r + 1);
  for (int c = x1; c <= x2; ++c)
    if (inside(s, c, y2)) at(s, c, y2) = core::Cell{' ', attribute};
}

core::Cell cellAt(const ScreenState& s, int col, int row) {
  if (!inside(s, col, row)) return core::Cell{' ', 0x07};
  return s.cells[size_t(row - 1) * 80 + size_t(col - 1)];
}

std::string rowText(const ScreenState& s, int row) {
  std::string t;
  for (int c = 1; c <= 80; ++c) t += char(cellAt(s, c, row).ch);
  return t;
}

void gotoCell(ScreenState& s, int col, int row) {
  s.cursorX = col;
  s.cursorY = row;
}
void cursorNormal(ScreenState& s) { s.cursorShape = core::CursorShape::Normal; }
void cursorInsert(ScreenState& s) { s.cursorShape = core::CursorShape::Insert; }
void cursorHidden(ScreenState& s) { s.cursorShape = core::CursorShape::Hidden; }

void setLinesMode(ScreenState& s) {
  if (s.monochrome || !s.terminal) return;
  int have = s.terminal->maxLines();
  // Picks the largest of 50, 43 or 25 the terminal supports: a terminal with 45 lines gets 43.
  int n = have >= 50 ? 50 : have >= 43 ? 43 : 25;
  // Resizing clears the screen, so it happens only on an actual change of size.
  if (n != s.lines) resize(s, n);
}

void restoreTextMode(ScreenState& s) {
  if (s.lines != s.startLines) resize(s, s.startLines);
}

void present(ScreenState& s) {
  if (s.terminal) s.terminal->present(s);
}

namespace {

// The program's code of a key as read, or -1 for a key it does not use.
int keyCode(ScreenState& s, const platform::RawKey& k) {
  s.lastKeyCtrl = k.ctrl;
  int code = -1;
  if (k.ch != 0) {
    code = k.ch;
  } else {
    int sc = k.scan;
    // Only the listed scan codes become scan + 128 (F1's 59 gives 187). Scan codes 128..140 map to
    // 134..146, and any other scan code yields -1.
    if (sc == 15 || (sc >= 16 && sc <= 25) || (sc >= 30 && sc <= 38) || (sc >= 44 && sc <= 50) ||
        (sc >= 59 && sc <= 68) || (sc >= 71 && sc <= 73) || sc == 75 || sc == 77 ||
        (sc >= 79 && sc <= 127))
      code = sc + 128;
    else if (sc >= 128 && sc <= 140)
      code = sc + 6;
  }
  // The hook sees only codes the program uses, and may replace them.
  if (code >= 0 && s.afterKeyHook) code = s.afterKeyHook(code);
  return code;
}

}  // namespace

int readKey(ScreenState& s) {
  for (;;) {
    // The idle hook runs once per pass, and only while no key is waiting; the screen is then shown
    // before the blocking read.
    if (s.idleHook && s.terminal && !s.terminal->keyPressed()) s.idleHook();
    present(s);
    int code = keyCode(s, s.terminal->readKey());
    if (code >= 0) return code;
  }
}

int readInterruptKey(ScreenState& s) {
  present(s);
  return keyCode(s, s.terminal->readInterrupt());
}

bool keyPressed(ScreenState& s) { return s.terminal && s.terminal->keyPressed(); }

void waitForKey(ScreenState& s) {
  present(s);
  if (s.terminal) s.terminal->waitForKey();
}

void delay(ScreenState& s, int milliseconds) {
  present(s);
  if (s.terminal) s.terminal->delay(milliseconds);
}

void beep(ScreenState& s, int frequency, int milliseconds) {
  if (s.terminal) s.terminal->beep(frequency, milliseconds);
}

}  // namespace screen
