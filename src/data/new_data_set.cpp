/*
 * Reopens the file first and only then closes the open source and replaces the dictionary field by
 * field, so a reopen that fails leaves the previous data set in place.
 */
#include "data/new_data_set.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "data/dictionary.h"
#include "data/io_retry.h"
#include "data/system_file.h"

namespace data {

bool installDataSet(core::ProgramState& st, const NewDataSet& built, const std::string& path,
                    const std::string& fileName) {
  std::unique_ptr<char[]> buffer;
  std::FILE* f = openBufferedSource(path, buffer);
  if (!f) {
    reportFileError(st, errno);
    return false;
  }
  struct stat sb {};
  // A failed fstat leaves the size at 0 rather than refusing the file.
  int64_t size = fstat(fileno(f), &sb) == 0 ? int64_t(sb.st_size) : 0;

  closeDataSource(st);
  newDictionary(st);
  auto& d = st.data.dict;
  const auto& b = built.dict;
  // Variables are numbered from 1, so slot 0 of the built dictionary is not copied.
  for (int v = 1; v <= b.recordWidth; ++v) {
    d.variables[v] = b.variables[v];
    if (!b.labels[v].empty()) setVariableLabel(st, v, b.labels[v]);
  }
  d.recordWidth = b.recordWidth;
  d.variableCount = b.variableCount;
  d.caseCount = b.caseCount;
  d.sourceFormat = b.sourceFormat;
  d.valuesInRange = b.valuesInRange;
  d.dataStart = b.dataStart;
  d.recordLength = b.recordLength;
  d.languageByte = b.languageByte;
  d.sourceMissing = b.sourceMissing;
  d.browseOrder = b.browseOrder;
  st.data.labelBase = built.labelBase;
  st.data.lotusRange = built.lotusRange;
  st.data.source = f;
  st.data.sourceStreamBuffer = std::move(buffer);
  st.data.sourcePath = path;
  st.data.sourceSize = size;
  st.dataSetOpen = true;
  st.openFileName = fileName;
  return true;
}

}  // namespace data
