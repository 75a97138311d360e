// Descriptives: mean, standard deviation, extremes and count of every chosen
// variable, all of them gathered in one pass over the data set.
#pragma once
#include "core/program_state.h"

namespace procedures {

// Lists every variable marked x, y or z (KEYBRD1 and KEYBRD2 in keyboard mode)
// with its statistics, or with a remark when it is not numeric, and ends the report.
void runDescriptives(core::ProgramState& st);

}  // namespace procedures
