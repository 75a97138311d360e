// The 8-column activity indicator at column 73 of row 1.
#pragma once
#include <string>

#include "core/program_state.h"

namespace report {

// Writes the text right-aligned in 8 columns; then, when a key is waiting, reads
// it: Escape sets the abort flag, any other key clears it.
void showIndicator(core::ProgramState& st, const std::string& text, uint8_t attribute);

// The same in the alert colours, blinking: the program is busy sorting or reading.
void showBusyIndicator(core::ProgramState& st, const std::string& text);

}  // namespace report
