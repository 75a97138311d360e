// The three summary lines written when a data set has been opened.
#pragma once
#include "core/program_state.h"

namespace data {

// "The <name> file contains", the case count and the variable count, then the
// end of the report.
void reportFileSummary(core::ProgramState& st);

}  // namespace data
