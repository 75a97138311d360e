// Handing a data set that a reader has built in full over to the program, so
// that a file refused half way leaves the open data set as it was.
#pragma once
#include <memory>
#include <string>

#include "core/program_state.h"

namespace data {

// What a reader of a file analysed in place builds before anything of the
// open data set is touched: variables 1..recordWidth with their labels, the
// counts, the source format and where the data start.
struct NewDataSet {
  core::Dictionary dict;
  int64_t labelBase = 0;  // file offset of the label area (SPSS/PC+, translated files)
  core::LotusRange lotusRange;
};

inline std::unique_ptr<NewDataSet> makeNewDataSet() { return std::make_unique<NewDataSet>(); }

// Opens `path` again as the data source, then replaces the open data set by
// the built one and names it `fileName`. False when the file cannot be opened
// (the error window has said why; the previous data set is untouched).
bool installDataSet(core::ProgramState& st, const NewDataSet& built, const std::string& path,
                    const std::string& fileName);

}  // namespace data
