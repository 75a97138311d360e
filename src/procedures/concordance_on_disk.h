// The concordance counts of pairs beyond the memory budget, from their runs
// on disk sorted by x and then y: one merge counts the ties in x and in both
// and cuts the y values, in that order, into pieces that fit the budget; each
// piece is sorted counting its own inversions and written out; a second merge
// of the pieces by y counts the ties in y and the inversions between pieces.
#pragma once
#include "core/program_state.h"
#include "numeric/distributions.h"

namespace procedures {

// Every field of the counts, as countConcordantPairs gives them for the same
// pairs. False when the pairs could not be read back or the pieces not written
// (store.runError), memory is short (out-of-memory flag) or Escape was
// pressed; the abort flag is then set. No piece stays on disk.
bool countConcordanceOnDisk(core::ProgramState& st, numeric::ConcordanceCounts& counts);

}  // namespace procedures
