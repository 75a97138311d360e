// Sub-record of ProgramState for running analyses: the case selection in force
// and the pair under way.
#pragma once
#include <cstdint>
#include <functional>

namespace core {

struct ProgramState;

struct RunState {
  // The "Selection : " switch, a toggle byte (0 "No ", 1 "Yes"); off at every start
  // and not saved with the options.
  uint8_t selectionOn = 0;
  // The numbers conditions 1 and 2 compare with when their value is a constant,
  // already rounded to the 6-byte real format. Not saved; 0 after a start.
  double cond1Constant = 0.0;
  double cond2Constant = 0.0;

  // 1-based positions in the X list and the Y list of the pair under way.
  int16_t pairX = 0, pairY = 0;

  // Redraws the free-memory figure of the status line; set by the program body.
  std::function<void(ProgramState&)> showFreeMemory;
};

}  // namespace core
