// File and device errors: result codes, their texts and the error window.
#pragma once
#include <string>

#include "core/program_state.h"

namespace report {

// Host error number (errno) to the program's I/O result code.
int ioCodeFromErrno(int err);
// The fixed text shown for an I/O result code.
std::string ioErrorText(int code);
// ioResult := code; when it is not 0 shows its text in the error window.
void checkIo(core::ProgramState& st, int code);
// The shared framed error window; waits for a key and stores it in lastErrorKey.
void showErrorWindow(core::ProgramState& st, const std::string& text);

}  // namespace report
