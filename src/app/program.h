// The program body: start-up, main loop, dispatch and Quit.
#pragma once
#include <string>
#include <vector>

#include "app/command_line.h"
#include "core/program_state.h"

namespace app {

inline constexpr const char* versionText = "1.0";

// Runs the whole program; returns the exit code (0 Quit, 3 key script ended,
// 2 unusable command line or key script, 1 terminal unusable).
int runProgram(const std::vector<std::string>& args);

// Start-up steps after the terminal exists, the main loop, and Quit.
void startUp(core::ProgramState& st, const CommandLine& cl);
void runMainLoop(core::ProgramState& st);
void quitProgram(core::ProgramState& st);

void drawStatusLine(core::ProgramState& st);
void drawFreeMemory(core::ProgramState& st);
// One command of the main loop: clears the per-command flags, checks the
// command's preconditions and dispatches it.
void runCommand(core::ProgramState& st, core::CommandCode code);
void dispatchCommand(core::ProgramState& st);
bool checkPreconditions(core::ProgramState& st, int listsNeeded);

}  // namespace app
