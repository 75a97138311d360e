// The activity indicator as the progress of a sort of the value store.
#pragma once
#include "core/program_state.h"
#include "numeric/sorting.h"

namespace procedures {

// Shows each phase of the sort in the indicator in the alert colours, blinking;
// an Escape typed meanwhile sets the abort flag.
numeric::SortProgress sortIndicator(core::ProgramState& st);

}  // namespace procedures
