// Text data files (.DAT, .CSV, .TXT): translated once into the temporary
// system file, which then is the data set.
#pragma once
#include <cstdio>
#include <string>

#include "core/program_state.h"

namespace data {

// Staging name of the translation: ORDINEX.TMP is only replaced once the whole
// file has been translated, so a failed translation leaves the previous data
// set as it was.
inline constexpr const char* stagingFileName = "ORDINEX.NEW";

// Translates the open text file `text` (named `fileName` in the console's
// characters, read from its start) into ORDINEX.TMP in the program directory
// and opens that as the data set: the first line that is not a comment names
// the variables (UTF-8 names in the console's characters), every later one is
// a case; a field that is no number, or a number beyond the range of the
// 6-byte real format, becomes missing and is counted as an illegal value.
// Writes the translation lines and the file summary to the report. Does not
// close `text`. On failure the error window has said why, false is returned
// and the previous data set is untouched.
bool translateTextFile(core::ProgramState& st, std::FILE* text, const std::string& fileName);

}  // namespace data
