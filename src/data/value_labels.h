// Value labels of a variable, read from the source when a procedure prints them.
#pragma once
#include <string>

#include "core/program_state.h"

namespace data {

// The value labels of variable v (possibly none): entries of an 8-byte value
// and a label with a length byte, from label-area position labelsStart while
// an entry starts before position labelsEnd - 1; at most 250, labels cut to 60.
core::ValueLabelTable loadValueLabels(core::ProgramState& st, int v);

// The label of the first entry whose value equals `value` exactly, or "".
std::string valueLabelOf(const core::ValueLabelTable& table, double value);

}  // namespace data
