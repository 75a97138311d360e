// File errors met while reading or writing data: shown in the error window,
// where Escape gives up and any other key asks for another try.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/program_state.h"

namespace data {

// Shows the error window for the host error number `err` (a read that came up
// short counts as a disk read error). True when the user gave up with Escape.
bool userGivesUp(core::ProgramState& st, int err);

// Reads up to n bytes of the data source, which stands at `position`, into
// the read buffer; a failed read is shown and tried again from `position`
// until it succeeds or the user gives up (abort flag set, 0 returned).
// Returns the bytes that arrived (fewer at the end of the file).
size_t readSourceBlock(core::ProgramState& st, int64_t position, size_t n);

// Shows the window for an error that cannot be retried.
void reportFileError(core::ProgramState& st, int err);

}  // namespace data
