// Ranking a column of the value store.
#pragma once
#include "core/program_state.h"
#include "numeric/sorting.h"

namespace numeric {

// Sorts by the column and replaces its values by their ranks, mean ranks for ties;
// sets ss.tieCorrection (6-byte).
void rankColumn(core::ProgramState& st, SortState& ss, int column);

}  // namespace numeric
