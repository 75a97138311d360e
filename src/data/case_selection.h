// Case selection: whether a case of the block passes the selection conditions.
#pragma once
#include "core/program_state.h"

namespace data {

// True when the case in row `row` (1..8) of the case block passes the selection.
bool isCaseSelected(core::ProgramState& st, int row);

}  // namespace data
