// Today's statistics files (SPSS .sav, .zsav and .por, Stata .dta, SAS
// .sas7bdat and .xpt), read through the ReadStat library and translated once
// into the temporary system file, like a text file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "data/new_data_set.h"

namespace data {

enum class ReadStatFormat { None, Sav, Por, Dta, Sas7bdat, Xport };

// The format named by the last extension of `name` (any case): ".SAV" and
// ".ZSAV", ".POR", ".DTA", ".SAS7BDAT", ".XPT"; None for any other.
ReadStatFormat readStatFormatOf(const std::string& name);

// The variable names of the data set made from the names of a file, in order:
// upper-cased; a name longer than 8 characters, holding characters outside
// A-Z, 0-9 and "_$#@." or not starting with a letter or "_$#@", or equal to
// an earlier one, becomes a unique name of at most 8 of those characters.
std::vector<std::string> programNames(const std::vector<std::string>& originals);

// How a translation ended; the report says the rest.
enum class ReadStatResult { Ok, Invalid, TooManyVariables, TooManyCases, WriteFailed };

// What a translation found besides the data.
struct ReadStatSummary {
  int64_t illegal = 0;        // values beyond the 6-byte range, or NaN: made missing
  bool stringsCut = false;    // some text longer than the 8 characters of a slot
};

// Translates the file at `path` in `format` into the system file at `target`
// (rows of doubles, then the value labels that `out` points into) and builds
// its dictionary in `out` (names and labels in the console's characters).
// Memory does not grow with the cases: they pass one at a time from the
// library to the file. Write errors are shown in the error window.
ReadStatResult translateReadStat(core::ProgramState& st, const std::string& path,
                                 ReadStatFormat format, const std::string& target,
                                 NewDataSet& out, ReadStatSummary& summary);

// Opens the file at `path` (named `fileName` in the console's characters) as
// the data set through the temporary system file and writes the translation
// lines and the summary to the report. On failure the error window has said
// why and the previous data set is untouched.
bool openReadStatFile(core::ProgramState& st, const std::string& path, ReadStatFormat format,
                      const std::string& fileName);

}  // namespace data
