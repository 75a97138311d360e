// Sub-record of ProgramState for the interactive interface.
#pragma once
#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "core/screen_state.h"

namespace core {

struct MenuState {
  std::array<std::string, 41> entries;  // 1..40
  bool menuPulledDown = false;
  std::vector<Cell> savedScreen;  // the whole screen when selectMenuItem was entered
  int savedLines = 0;
};

// The dialog loop and its field editors.
struct DialogState {
  int currentField = 0;
  int lastKey = 0;  // the key (readKey code) that ended the last editor
  bool insertMode = false;  // kept between fields and dialogs
  bool upperCase = false;   // typed letters become capitals
  std::bitset<256> accepted;  // characters the current text field accepts
  int keystrokes = 0;  // keys read by the last text edit
  bool pageKeysEndEdit = false;  // PgUp and PgDn end a text edit (keyboard-entry screen)
  // The first typed character replaces the whole text, as in a form (keyboard-entry
  // screen); an editing key before it keeps the text.
  bool typingReplaces = false;
  std::string keyboardFileName;  // field 19: the name keyboard data are saved under
};

struct UiState {
  MenuState menu;
  DialogState dialog;
};

}  // namespace core
