// Ranking a column of the value store.
#pragma once
#include "core/data_state.h"
#include "numeric/sorting.h"

namespace numeric {

// Sorts by the column and replaces its values by their ranks, mean ranks for
// ties. Returns the tie sum, the sum of t^3 - t over the groups of t tied
// values (6-byte), which the tie corrections of the rank tests need.
double rankColumn(core::ValueStore& store, int column, const SortProgress& progress);

}  // namespace numeric
