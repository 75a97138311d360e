// The one walk over the cases of the open data set that every procedure uses:
// rewind, then block by block, each row the case selection accepts.
#pragma once
#include "core/program_state.h"
#include "data/case_block.h"
#include "data/case_selection.h"

namespace data {

// Hands every selected row of every block to `visit(row, r)`: the row where it
// lies (see BlockRows; valueInRow takes its values) and its place r in the
// block. Without a selection, whose conditions look at the block's rows, a
// system file's rows are not copied into the block. A visit that returns
// false ends the walk. The walk also ends after the block in which the abort
// flag was set (Escape polled by the case reader, or lack of memory).
template <class Visit>
void forEachSelectedCase(core::ProgramState& st, Visit&& visit) {
  auto& d = st.data;
  const bool selecting = selectionApplies(st);
  rewindCases(st);
  bool going = true;
  do {
    BlockRows rows;
    if (selecting) {
      readCaseBlock(st);
      rows = rowsOfBlock(d.block);
    } else {
      rows = readCaseBlockInPlace(st);
    }
    const int filled = d.block.rowsFilled;
    for (int r = 1; r <= filled && going; ++r)
      if (!selecting || isCaseSelected(st, r))
        going = visit(rows.first + size_t(r - 1) * rows.stride, r);
  } while (going && d.block.casesRead < d.dict.caseCount && !st.abortFlag);
}

// A value that enters an analysis: neither the system-missing value nor the
// variable's own missing value.
inline bool isValidValue(const core::VariableInfo& v, double x) {
  return x != core::systemMissing && x != v.missingValue;
}

}  // namespace data
