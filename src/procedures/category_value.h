// A category of a variable as the label column of a table prints it: numbers
// formatted, strings as their stored characters.
#pragma once
#include <string>

#include "core/program_state.h"

namespace procedures {

// Value of variable v right-aligned in w columns: a number through formatNumber
// with d decimals, any other variable as its first min(width, 8) stored
// characters. Blanks are trimmed first; a longer text is kept whole.
std::string formatCategoryValue(const core::ProgramState& st, int v, double value, int w, int d);

}  // namespace procedures
