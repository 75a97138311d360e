// File errors met while reading or writing data: shown in the error window,
// where Escape gives up and any other key asks for another try.
#pragma once
#include "core/program_state.h"

namespace data {

// Shows the error window for the host error number `err` (a read that came up
// short counts as a disk read error). True when the user gave up with Escape.
bool userGivesUp(core::ProgramState& st, int err);

// Shows the window for an error that cannot be retried.
void reportFileError(core::ProgramState& st, int err);

}  // namespace data
