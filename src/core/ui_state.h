// Sub-record of ProgramState for the interactive interface.
#pragma once
#include <array>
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

struct UiState {
  MenuState menu;
};

}  // namespace core
