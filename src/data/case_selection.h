// Case selection: one or two conditions on the variables of a case, joined by
// AND or OR, and the rules for editing them in the Selection dialog.
#pragma once
#include <cstdint>
#include <string>

#include "core/program_state.h"

namespace data {

inline constexpr const char* illegalVariableName = "Illegal variable name";
inline constexpr const char* illegalConditionValue = "Illegal variable name or illegal value";
// The characters the operator fields (22 and 26) accept.
inline constexpr const char* operatorCharacters = "/<=>";

// True when the case in row `row` (1..8) of the case block passes the selection.
// A condition fails for a case whose condition variable, or the variable it is
// compared with, holds the system-missing value or that variable's own missing value.
// Inline: without a selection, the usual case, it costs one test.
bool selectionHolds(core::ProgramState& st, int row);  // the conditions of a selection that is on
// Whether a selection is on and has a condition: else every case passes.
inline bool selectionApplies(const core::ProgramState& st) {
  return st.run.selectionOn && st.options.cond1Variable != -1;
}
inline bool isCaseSelected(core::ProgramState& st, int row) {
  return !selectionApplies(st) || selectionHolds(st, row);
}

// -1 for an empty name; else the highest-numbered variable of the open data set
// with exactly that name, or 0 when there is none.
int16_t findVariableByName(const core::ProgramState& st, const std::string& name);

// Reads the value text of condition 1 or 2 of `opts`: a number becomes the
// condition's constant (value variable -1); otherwise the text names the variable
// compared with (constant 0). Trims the text in `opts`.
void resolveConditionValue(core::ProgramState& st, core::OptionSet& opts, int condition);

// Called by the Selection dialog when it leaves field 21, 23, 25 or 27 (other
// fields are ignored): trims the text and resolves the variable number (and for
// the value fields the constant) into `opts`. Returns the message to show with
// showErrorWindow before the same field is edited again, or "" when the text is
// acceptable or the field was left with Esc.
std::string leaveSelectionField(core::ProgramState& st, core::OptionSet& opts, int field,
                                bool leftWithEscape);

// Sets both constants again from the value texts of st.options (the option record
// itself is not changed). Called when the Selection dialog is left in any way, Esc
// included, so the constants always match the texts the selection header shows.
void resolveSelection(core::ProgramState& st);

}  // namespace data
