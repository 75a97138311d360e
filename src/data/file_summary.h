// The summary written when a data set has been opened.
#pragma once
#include <string>

#include "core/program_state.h"

namespace data {

// "The <name> file contains", the case count and the variable count, then the
// end of the report.
void reportFileSummary(core::ProgramState& st);

// The line that counts the values recoded as missing by the range rule; none
// when there were none.
void reportRecodedValues(core::ProgramState& st, int64_t count);

// For a file analysed in place: `kind` ("This is a ... file") and `note`
// when there is one, then one pass
// over every case, which counts the values the range rule recodes and finds a
// source that ends before its stated case count (the data set then keeps the
// cases read, and the report says so), then the summary.
void reportSourceOpened(core::ProgramState& st, const std::string& kind,
                        const std::string& note = "");

}  // namespace data
