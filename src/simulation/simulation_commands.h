// The three commands of the Bootstrap menu as the command table runs them.
#pragma once
#include "core/program_state.h"

namespace simulation {

// Command 601: every variable marked x, y or z in turn, its valid values in
// both columns of the store, with its own heading and report end.
void runUnivariateSimulation(core::ProgramState& st);
// Commands 602 and 603, called by the pair runner for the pair collected.
void runBootstrapPair(core::ProgramState& st);
void runRandomPair(core::ProgramState& st);

}  // namespace simulation
