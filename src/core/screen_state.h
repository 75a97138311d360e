// The screen as the program sees it: N rows of 80 cells, the window stack,
// pages, cursor, colour set and the key hooks.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
class Terminal;
}

namespace core {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape : uint8_t { Normal, Insert, Hidden };

struct ColourSet {
  uint8_t panelBg, panelFg, highlightFg, inputFg, alertFg, alertBg;
  uint8_t statusAttr, desktopBg, reportBg;
  uint8_t menuBg, menuFg, menuHotFg, menuSelectFg;
};

struct SavedBox {
  int x1, y1, x2, y2;
  std::vector<Cell> cells;
  int cursorX, cursorY;
};

struct ScreenPage {
  std::vector<Cell> cells;
  int lines = 0;
  int cursorX = 1, cursorY = 1;
};

struct ScreenState {
  platform::Terminal* terminal = nullptr;
  bool monochrome = false;
  int lines = 25;       // N
  int startLines = 25;  // restored at Quit
  std::vector<Cell> cells = std::vector<Cell>(25 * 80);
  int cursorX = 1, cursorY = 1;
  CursorShape cursorShape = CursorShape::Normal;
  ColourSet colours{};
  std::vector<SavedBox> boxes;
  std::array<ScreenPage, 7> pages;  // 1..6 used
  // Rows of the text output window (where report text scrolls), inclusive.
  int windowTop = 1, windowBottom = 25;
  uint8_t textAttr = 0x1F;
  std::function<void()> idleHook;
  std::function<int(int)> afterKeyHook;
  bool lastKeyCtrl = false;  // Ctrl was held with the key last read
};

}  // namespace core
