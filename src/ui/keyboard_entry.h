// Typing two variables at the keyboard (the entry screen) and saving them as a
// text data file.
#pragma once
#include <string>

#include "core/program_state.h"

namespace ui {

// The entry screen over the 200 keyboard rows: F10 keeps the changes, a second
// Escape (alone in its field) leaves without them. The first character typed
// into a value or a name replaces it. Counts the complete rows.
void runKeyboardEntry(core::ProgramState& st);

// Asks for a file name (dialog field 19) until one can be written or the
// dialog is left with Escape, then writes the rows that have a value and says
// in the report where. A name without a directory goes into the data
// directory; ".Dat" is added unless it ends with a text data extension.
void saveKeyboardData(core::ProgramState& st);

// When `path` exists, asks whether to overwrite it; then creates it empty.
// True when it was not refused and could be created.
bool askOverwrite(core::ProgramState& st, const std::string& path);

}  // namespace ui
