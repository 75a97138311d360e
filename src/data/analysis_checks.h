// The checks every analysis shares: may a pair be analysed, is there memory for
// more data, could a statistic be computed; their messages go into the report.
// They sit below the procedures so that every procedure and the pair runner
// reach them.
#pragma once
#include <cstddef>
#include <string>

#include "core/program_state.h"

namespace data {

// Both variables numeric (logical or number); with stringVariablesAllowed set,
// anything but a memo field. Positions are in the X list and the Y list.
bool variablesUsable(const core::ProgramState& st, int pairX, int pairY);
// false, with the reason in the report, when the pair cannot be analysed: a
// string, date or memo variable, an interruption or a lack of memory.
bool checkPair(core::ProgramState& st, int pairX, int pairY);
// Why the abort flag stopped an analysis: a lack of memory, a sort file the
// disk refused (store.runError), or Escape.
void writeAbortReason(core::ProgramState& st);
// The heading of a pair (variable numbers; y first): two lines with the labels
// when either variable has one, else ":  Y joiner X" on the line of the title.
void writePairHeading(core::ProgramState& st, int yVariable, int xVariable,
                      const std::string& joiner);
// The "  SELECTION: " line, after an empty line, when a selection is in force
// (never in keyboard mode, whose data are not filtered).
void writeSelectionHeader(core::ProgramState& st);
// false, with a message, when x is blankValue.
bool checkComputable(core::ProgramState& st, double x);
// Fewer than two groups or too many values (a 251st group met): false with a
// message; otherwise checkComputable(x).
bool checkGroups(core::ProgramState& st, int groupCount, bool tooManyValues, double x);
// Takes n bytes from the memory budget when they fit with the reserve still free
// and refreshes the free-memory display; otherwise sets the abort and
// out-of-memory flags and takes nothing. Call before every allocation that
// depends on the data.
bool memoryAvailable(core::ProgramState& st, size_t n);
// Gives back everything taken since the heap mark (st.memory.mark), the value
// store included.
void releaseProcedureMemory(core::ProgramState& st);

}  // namespace data
