// Reading and saving the 348-byte option record (ORDINEX.DEF).
#pragma once
#include <string>

#include "core/program_state.h"

namespace app {

std::string optionFilePath(const core::ProgramState& st);

// Opens the option file (never creating it) and reads one record. An open
// failure is shown at once; the result of the read (0, 100 short file, 103 not
// open) is returned so that start-up shows it with its next check.
int loadOptionSet(core::ProgramState& st);

// Command 104: writes the record at the start of the option file, shows any
// error, then the "Options file saved" box.
void saveOptionSet(core::ProgramState& st);

void closeOptionFile(core::ProgramState& st);

}  // namespace app
