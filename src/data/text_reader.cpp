#include "data/text_reader.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdio>
#include <memory>

#include "data/dictionary.h"
#include "data/file_summary.h"
#include "data/io_retry.h"
#include "data/number_text.h"
#include "data/plain_line.h"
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

// Reads every case line and writes its values; false when the user gave up
// or the file could not be read.
bool translateCases(core::ProgramState& st, TextSource& src, SystemFileWriter& out,
                    Translation& tr) {
  auto fields = std::make_unique<TextFields>();
  std::array<double, maxTextFields + 1> values;
  std::array<int, maxTextFields + 1> decimals;
  for (;;) {
    // A plain line lying whole in the buffer is converted where it lies;
    // any other goes through the splitter.
    bool plain = false;
    if (src.pos < src.end) {
      const char* b = src.buffer.data();
      const char* next = nullptr;
      plain = convertPlainLine(b + src.pos, b + src.end, tr.width, values.data(), decimals.data(),
                               tr.illegal, next);
      if (plain) src.pos = size_t(next - b);
    }
    if (!plain) {
      if (!splitTextLine(src, *fields)) break;
      if (!fields->dataLine) continue;
      for (int i = 1; i <= tr.width; ++i) {
        decimals[i] = fields->decimals(i);
        bool valid = i <= fields->count && !fields->fieldCut(i) &&
                     parseDataValue(fields->field(i), values[i]);
        if (!valid) {
          values[i] = core::systemMissing;
          ++tr.illegal;
        }
      }
    }
    if (tr.cases == INT32_MAX) {
      report::showErrorWindow(st, "Too many cases in the file");
      return false;
    }
    ++tr.cases;
    for (int i = 1; i <= tr.width; ++i) {
      if (decimals[i] > tr.decimals[i]) tr.decimals[i] = decimals[i] > 255 ? 255 : decimals[i];
      if (!writeSystemValue(st, out, values[i])) return false;
    }
  }
  if (src.error) {
    reportFileError(st, src.error);
    return false;
  }
  return true;
}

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
  bool ok = translateCases(st, src, out, tr);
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
