// Spearman's and Pearson's r of pairs beyond the memory budget, kept on disk
// in the order collected (store.runUnsorted): the ranking sorts and the sums
// run over them in place in the order memory would, so r is memory's to the
// last bit.
#pragma once
#include "core/program_state.h"

namespace procedures {

// r of code Spearman or Pearson, blankValue when undefined. False when the
// pairs could not be read back or written, memory is short or Escape was
// pressed; the abort flag is then set.
bool correlationOnDisk(core::ProgramState& st, int code, double& r);

}  // namespace procedures
