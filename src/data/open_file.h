// Opening a data file: recognise its kind and make it the data set.
#pragma once
#include <cstddef>
#include <string>

#include "core/program_state.h"
#include "data/lotus_reader.h"

namespace data {

// Opens the file at `path` (directory + "/" + name, as the file chooser returns
// it) as the data set: recognises its kind by its signature or its upper-cased
// name, builds the dictionary and writes the file summary to the report.
// Returns true when the new data set is open. On any failure the error window
// has said why and the previous data set is still open and usable. A
// worksheet is opened for the range that `askRange` obtains from the user.
bool openDataFile(core::ProgramState& st, const std::string& path,
                  const LotusRangePrompt& askRange = {});

enum class DataFileKind { Unknown, Text, SpssSystem, Dbase, Lotus, ReadStat };

// The kind of a file from its first bytes (an SPSS/PC+ signature wins, see
// hasSpssSignature) and, failing that, from the last extension of its name:
// one naming a ReadStat format (see readStatFormatOf), else how it begins, in
// any case: ".DAT", ".CSV", ".TXT", ".DBF", ".WK".
DataFileKind recogniseDataFile(const char* head, size_t size, const std::string& name);

// A file claiming to be text that holds control bytes (NUL among them) other
// than tab, line ends, form feed and end-of-file marks.
bool looksBinary(const char* head, size_t size);

}  // namespace data
