// The program body: command line, start-up, main loop, dispatch and Quit.
#pragma once
#include <string>
#include <vector>

#include "core/program_state.h"

namespace app {

inline constexpr const char* versionText = "1.0";

struct CommandLine {
  std::string keysFile;
  std::string screenFile;
  bool help = false;
  bool compact = false;     // "/C"
  bool extended = false;    // "/E"
  bool monochrome = false;  // "/M"
  bool bootstrapMenu = false;  // "/B": the menu bar offers the Bootstrap menu
  std::string error;        // set when the line cannot be used
};

// Reads the new options, then looks for the legacy switches in the first nine
// of the remaining parameters, joined with blanks and upper-cased.
CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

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

// Help topic of a dialog field.
int fieldHelpTopic(int field);
void hotKeyHook(core::ProgramState& st, int key, int menu, int item);

}  // namespace app
