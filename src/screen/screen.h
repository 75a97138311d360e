// Cells, colours, frames, the window stack, pages, cursor and key reading.
// Columns 1..80, rows 1..N; nothing here wraps or scrolls unless it says so.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/screen_state.h"

namespace platform {
class Terminal;
}

namespace screen {

using core::ScreenState;

// Key codes returned by readKey: characters as themselves, extended keys as
// scan code + 128 (scan codes 128..140 as scan code + 6).
namespace key {
inline constexpr int Backspace = 8, Tab = 9, Enter = 13, Escape = 27, CtrlX = 24, CtrlY = 25,
                     CtrlZ = 26, Space = 32;
inline constexpr int ShiftTab = 143, F1 = 187, F2 = 188, F3 = 189, F4 = 190, F5 = 191,
                     F9 = 195, F10 = 196, Home = 199, Up = 200, PgUp = 201, Left = 203,
                     Right = 205, End = 207, Down = 208, PgDn = 209, Ins = 210, Del = 211,
                     ShiftF3 = 214, CtrlLeft = 243, CtrlRight = 244;
// What an extended key's code adds to its scan code.
inline constexpr int ExtendedBase = 128;
// The bare scan code of an extended key such as F1 (59): what the dialogs
// hand their hot-key hook.
inline constexpr int scanCode(int k) { return k - ExtendedBase; }
}  // namespace key

// Colours 0..15 by their console numbers.
namespace colour {
inline constexpr uint8_t Black = 0, Blue = 1, Cyan = 3, Red = 4, LightGrey = 7, Yellow = 14,
                         White = 15;
}

inline uint8_t attr(int fg, int bg) { return uint8_t((bg << 4) + fg); }

// Start-up: record the terminal, choose the colour set, size the screen to 25 lines.
void initScreen(ScreenState& s, platform::Terminal* terminal, bool monochrome);
core::ColourSet colourSet(bool monochrome);

void writeString(ScreenState& s, int col, int row, uint8_t attribute, const std::string& text);
void setAttributes(ScreenState& s, int col, int row, uint8_t attribute, int count);
void clearArea(ScreenState& s, int x1, int y1, int x2, int y2, int fg, int bg);
void drawFrame(ScreenState& s, int x1, int y1, int x2, int y2, int fg, int bg, int style);
void drawBox(ScreenState& s, int x1, int y1, int x2, int y2, int fg, int bg, int style);
void openBox(ScreenState& s, int x1, int y1, int x2, int y2, int fg, int bg, int style);
void closeBox(ScreenState& s);

std::vector<core::Cell> saveRect(const ScreenState& s, int x1, int y1, int x2, int y2);
void restoreRect(ScreenState& s, int x1, int y1, int x2, int y2,
                 const std::vector<core::Cell>& buffer);
void moveRect(ScreenState& s, int x1, int y1, int x2, int y2, int x, int y);
void savePage(ScreenState& s, int page);
void restoreFromPage(ScreenState& s, int page, int x1, int y1, int x2, int y2, int x, int y);
std::string replicate80(char c, int n);

// Scrolls the rectangle up by one row, blanking its last row with the attribute.
void scrollUp(ScreenState& s, int x1, int y1, int x2, int y2, uint8_t attribute);

core::Cell cellAt(const ScreenState& s, int col, int row);
// The text of a row (80 CP437 bytes), for tests and snapshots.
std::string rowText(const ScreenState& s, int row);

void gotoCell(ScreenState& s, int col, int row);
void cursorNormal(ScreenState& s);
void cursorInsert(ScreenState& s);
void cursorHidden(ScreenState& s);

// 43/50-line mode: 50 lines when the terminal has them, else 43, else 25.
void setLinesMode(ScreenState& s);
void restoreTextMode(ScreenState& s);

// Shows the screen on the terminal now.
void present(ScreenState& s);
int readKey(ScreenState& s);
// Non-blocking: is a key waiting (only interrupts in headless runs)?
bool keyPressed(ScreenState& s);
// Reads the key that keyPressed found while work runs; -1 for a key the
// program does not use.
int readInterruptKey(ScreenState& s);
// Blocks until a key is waiting, without reading it.
void waitForKey(ScreenState& s);
void delay(ScreenState& s, int milliseconds);
void beep(ScreenState& s, int frequency, int milliseconds);

}  // namespace screen
