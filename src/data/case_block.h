// Reading the cases of the open data set eight at a time.
//
// Procedures walk the cases through forEachSelectedCase (case_loop.h).
#pragma once
#include <cstring>

#include "core/program_state.h"

namespace data {

// Positions the reader at the first case and clears the counters.
void rewindCases(core::ProgramState& st);

// Clears the slots in use and reads up to 8 further cases with the reader of
// the source's format. A numeric value beyond the data range (isLegalDataValue)
// becomes missing and is counted in `recoded`; a source that ends before the
// dictionary's case count sets `sourceEnded`.
void fillCaseBlock(core::ProgramState& st);

// fillCaseBlock, then shows casesRead in the activity indicator, which also
// polls the keyboard (Escape sets the abort flag): after the first block,
// every 16th and the last. A source that ends early is reported once as a
// read error and ends the case loop.
void readCaseBlock(core::ProgramState& st);

// Where the rows of the block just read lie: row r (1..rowsFilled) begins at
// byte first + (r - 1) * stride and holds variable v's value at (v - 1) * 8.
struct BlockRows {
  const char* first = nullptr;
  size_t stride = 0;
};

BlockRows rowsOfBlock(const core::CaseBlock& b);

// Variable v's value in a row of BlockRows.
inline double valueInRow(const char* row, size_t v) {
  double x;
  std::memcpy(&x, row + (v - 1) * 8, 8);
  return x;
}

// readCaseBlock, but a system file's records whose values need no range rule
// stay where the read-ahead put them, not copied into the block's rows (which
// are then left as they were): for walks that look at rows only through the
// BlockRows returned.
BlockRows readCaseBlockInPlace(core::ProgramState& st);

// Whether the value is missing for a variable whose own missing value is
// `ownMissing`: that value or the system-missing value.
inline bool isMissingFor(double value, double ownMissing) {
  return value == core::systemMissing || value == ownMissing;
}

// Whether the value is missing for variable v: the system-missing value or
// the variable's own missing value.
inline bool isMissingValue(const core::ProgramState& st, int v, double value) {
  return isMissingFor(value, st.data.dict.variables[v].missingValue);
}

}  // namespace data
