// Opening a data file: recognise its kind and make it the data set.
#pragma once
#include <string>

#include "core/program_state.h"

namespace data {

// Opens the file at `path` (directory + "/" + name, as the file chooser returns
// it) as the data set: recognises its kind by its signature or its upper-cased
// name, builds the dictionary and writes the file summary to the report.
// Returns true when the new data set is open. On any failure the error window
// has said why and the previous data set is still open and usable.
bool openDataFile(core::ProgramState& st, const std::string& path);

}  // namespace data
