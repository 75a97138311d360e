// The sort of the value store by its y values before the rank tests rank them.
#pragma once
#include "core/program_state.h"

namespace procedures {

// Sorts the store in memory by y (a store on disk is merged in order instead):
// by the radix sort when the budget has room for its buffer, in place
// otherwise. Only for procedures whose results do not depend on the order
// of equal values, as the rank sums of rankInOrder do not.
void sortByYForRanks(core::ProgramState& st);

}  // namespace procedures
