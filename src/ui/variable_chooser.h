// The variable chooser: the variables of the open data set (or the two keyboard
// variables) in a grid of pages, marked x, y or z for the X and Y lists, with
// the details of the highlighted variable below the grid.
#pragma once
#include "core/program_state.h"

namespace ui {

inline constexpr int chooserPageEntries = 108;  // 6 columns of 18 rows
inline constexpr int chooserHelpTopic = 45;

// Runs the chooser until Enter, F10 or Esc, then rebuilds the X and Y lists from
// the marks (whichever key closed it).
void chooseVariables(core::ProgramState& st);

}  // namespace ui
