// The text file that typed keyboard data are saved as, which the text reader
// opens again.
#pragma once
#include <string>

#include "core/program_state.h"

namespace data {

// The number of keyboard rows in which both values are present.
int countCompleteRows(const core::KeyboardData& keyboard);

// Whether any row holds a value.
bool hasTypedValues(const core::KeyboardData& keyboard);

// The lines of the saved file, each ending with CR LF: the two names
// right-justified in 8 columns, then one line per row that has a value, the
// columns one space apart. A value is written in 8 columns with 4 decimals when
// that reads back as the same number, else with the digits it needs. A missing
// first value is written as "." in its 8 columns, so the text reader reads it
// back as missing in the first variable (and counts it as an illegal value)
// instead of giving the second value to the first variable; a missing second
// value is left off the line.
std::string keyboardFileText(const std::string& firstName, const std::string& secondName,
                             const core::KeyboardData& keyboard);

// The characters of a keyboard variable's name: those the text reader keeps
// inside one name of the header (no blank, comma, quote or semicolon, which
// split or change it), in capitals since it reads names in capitals.
bool isKeyboardNameChar(char c);

}  // namespace data
