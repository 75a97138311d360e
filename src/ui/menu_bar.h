// The menu bar: titles on row 1, framed pull-downs, hot letters, arrow keys.
#pragma once
#include <string>
#include <vector>

#include "core/program_state.h"

namespace ui {

inline constexpr int menuGap = 3;

struct Menu {
  std::string title;
  std::vector<std::string> items;
  int column = 0;   // of the title on row 1
  int longest = 0;  // longest item text
  int remembered = 1;
};

// The 40 menu definitions of the program, with the entry-mode item as given.
// The sixth menu, Bootstrap, stands after the end marker unless
// `bootstrapMenu` moves it before it (the "/B" switch).
void buildMenuEntries(core::ProgramState& st, bool bootstrapMenu = false);
// Sets item 4 of menu 2 to "Entry: FILE    " or "Entry: KEYBOARD".
void setEntryModeText(core::ProgramState& st, bool keyboard);

// Parses the definitions up to the terminator entry.
std::vector<Menu> parseMenus(const std::array<std::string, 41>& entries);
// First character of the text in "A".."Z", or 0.
char hotLetter(const std::string& text);

// Runs the menu bar until a choice. Starts on the given menu, which reopens at
// the given item; returns the menu and item chosen (item 0 for a menu with no
// items).
void selectMenuItem(core::ProgramState& st, int& menu, int& item);
// Puts back screen rows 2 to 25 as they were when selectMenuItem was entered.
void restoreMenuScreen(core::ProgramState& st);

}  // namespace ui
