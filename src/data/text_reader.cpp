#include "data/text_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <memory>

#include "data/case_lines.h"
#include "data/dictionary.h"
#include "data/file_summary.h"
#include "data/io_retry.h"
#include "data/system_file.h"
#include "data/text_split.h"
#include "platform/cp437.h"
#include "report/io_errors.h"
#include "report/report_writer.h"

namespace data {

namespace {

// What a translation produces before it replaces the open data set.
struct Translation {
  int width = 0;
  std::array<std::string, 36> names;
  std::array<int, 36> decimals{};
  int32_t cases = 0;
  int64_t illegal = 0;
};

// Makes the translated file the data set.
void installDictionary(core::ProgramState& st, const Translation& tr) {
  newDictionary(st);
  auto& d = st.data.dict;
  d.sourceFormat = core::SourceFormat::SystemRows;
  d.recordWidth = uint16_t(tr.width);
  d.variableCount = int16_t(tr.width);
  d.caseCount = tr.cases;
  d.dataStart = 0;
  for (int i = 1; i <= tr.width; ++i) {
    auto& v = d.variables[i];
    v.name = tr.names[i];
    v.decimals = uint8_t(tr.decimals[i]);
    v.width = 8;
    v.type = core::TypeNumber;
    v.missingValue = core::systemMissing;
    d.browseOrder[i] = int16_t(i);
  }
}

}  // namespace

bool translateTextFile(core::ProgramState& st, std::FILE* text, const std::string& fileName) {
  std::rewind(text);
  TextSource src;
  startTextSource(src, text);
  auto header = std::make_unique<TextFields>();
  bool found = false;
  while (!found && splitTextLine(src, *header)) found = header->dataLine;
  if (!found) {
    if (src.error) reportFileError(st, src.error);
    else report::showErrorWindow(st, "Invalid format - No data line in the file");
    return false;
  }
  Translation tr;
  tr.width = header->count;
  for (int i = 1; i <= tr.width; ++i) {
    // The names are host text: cut to 8 of the console's characters.
    tr.names[i] = platform::fromHostText(header->field(i)).substr(0, 8);
    tr.decimals[i] = 1;
  }

  const std::string staging = st.programDirectory + stagingFileName;
  const std::string target = st.programDirectory + systemFileName;
  SystemFileWriter out;
  if (!createSystemFile(st, out, staging)) return false;
  CaseLineTotals totals;
  totals.width = tr.width;
  std::copy(tr.decimals.begin(), tr.decimals.begin() + tr.width + 1, totals.decimals.begin());
  bool ok = translateCaseLines(st, src, out, totals);
  std::copy(totals.decimals.begin(), totals.decimals.begin() + tr.width + 1, tr.decimals.begin());
  tr.cases = totals.cases;
  tr.illegal = totals.illegal;
  if (ok) ok = closeSystemFile(st, out);
  else abandonSystemFile(out);
  if (ok && std::rename(staging.c_str(), target.c_str()) != 0) {
    reportFileError(st, errno);
    ok = false;
  }
  if (!ok) {
    std::remove(staging.c_str());
    return false;
  }

  // ORDINEX.TMP now holds the new data: the previous data set is gone.
  closeDataSource(st);
  installDictionary(st, tr);
  if (!openSystemRowSource(st, target)) {
    reportFileError(st, errno);
    newDictionary(st);
    st.openFileName.clear();
    return false;
  }
  st.dataSetOpen = true;
  st.openFileName = fileName;
  report::writeReportLine(
      st, "The " + fileName + " file has been translated to a temporary system file");
  if (tr.illegal > 0)
    report::writeReportLine(st, "   " + report::padLeft(std::to_string(tr.illegal), 3) +
                                    " illegal values (recode as missing)");
  report::writeReportLine(st, "");
  reportFileSummary(st);
  st.openFileName = systemFileName;
  return true;
}

}  // namespace data
