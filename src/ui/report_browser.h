// The report browser: the report file written so far, full screen, with
// scrolling back and forth and sideways.
#pragma once
#include "core/program_state.h"

namespace ui {

// Shows the report file from near its end; returns on Esc. Does nothing while
// no report file exists or nothing is written to it yet. The report file stays
// open for writing throughout, so later lines follow the earlier ones.
void browseReport(core::ProgramState& st);

}  // namespace ui
