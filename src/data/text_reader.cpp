#include "data/text_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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
  int columnsLeftOut = 0;            // header fields beyond the 35 taken
  std::array<std::string, 36> headerNames;  // as the header spells them
  std::vector<int> renamed;          // variables whose cut name was made unique
};

// The first line of the file that is no comment line, as it stands (no line
// end); empty when there is none.
std::string rawHeaderLine(std::FILE* text) {
  std::string line;
  bool first = true;
  for (;;) {
    line.clear();
    int c;
    while ((c = std::getc(text)) != EOF && c != '\n' && c != 0x1A) line += char(c);
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    first = false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '*') return line;
    if (c == EOF || c == 0x1A) return "";
  }
}

// Names separated by semicolons with no comma or tab among them: the file
// writes decimal commas.
bool separatedBySemicolons(const std::string& header) {
  return header.find(';') != std::string::npos && header.find_first_of(",\t") == std::string::npos;
}

// The fields the splitter would find on the whole line, past the 35 it takes:
// a comma or tab each, a run of spaces one, leading spaces none.
int fieldsOfLine(const std::string& line, bool semicolons) {
  const char comma = semicolons ? ';' : ',';
  int fields = 1;
  size_t i = line.find_first_not_of(' ');
  for (bool inSpaces = false; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ') {
      if (!inSpaces) ++fields;
      inSpaces = true;
      continue;
    }
    inSpaces = false;
    if (c == comma || c == '\t') ++fields;
  }
  return fields;
}

// A name cut to 8 characters that another variable already has, or that a
// name of 8 characters or fewer has, is made unique: its first 6 characters,
// "~" and a number (the first free of 1..9, then the first free of 10..99 with
// 5 characters).
void makeCutNamesUnique(Translation& tr, const std::array<bool, 36>& cut) {
  auto taken = [&tr, &cut](const std::string& name, int self) {
    for (int j = 1; j <= tr.width; ++j)
      if (j != self && tr.names[j] == name && (j < self || !cut[j])) return true;
    return false;
  };
  for (int i = 1; i <= tr.width; ++i) {
    if (!cut[i] || !taken(tr.names[i], i)) continue;
    const std::string cutName = tr.names[i];
    for (int n = 1; n <= 99; ++n) {
      const std::string number = std::to_string(n);
      std::string candidate = cutName.substr(0, 7 - number.size()) + "~" + number;
      if (taken(candidate, i)) continue;
      tr.names[i] = candidate;
      break;
    }
    if (tr.names[i] != cutName) tr.renamed.push_back(i);
  }
}

// Makes the translated file the data set.
void installDictionary(core::ProgramState& st, const Translation& tr) {
  newDictionary(st);
  auto& d = st.data.dict;
  d.sourceFormat = core::SourceFormat::SystemRows;
  d.valuesInRange = true;  // each field went through parseDataValue's range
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
  const std::string rawHeader = rawHeaderLine(text);
  std::rewind(text);
  TextSource src;
  startTextSource(src, text);
  src.semicolonFields = separatedBySemicolons(rawHeader);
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
  tr.columnsLeftOut = std::max(0, fieldsOfLine(rawHeader, src.semicolonFields) - tr.width);
  std::array<bool, 36> cut{};
  for (int i = 1; i <= tr.width; ++i) {
    // The names are host text: cut to 8 of the console's characters.
    tr.headerNames[i] = platform::fromHostText(header->field(i));
    tr.names[i] = tr.headerNames[i].substr(0, 8);
    cut[i] = tr.headerNames[i].size() > 8;
    tr.decimals[i] = 1;
  }
  makeCutNamesUnique(tr, cut);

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
  if (tr.columnsLeftOut > 0)
    report::writeReportLine(st, "   " + report::padLeft(std::to_string(tr.columnsLeftOut), 3) +
                                    " columns left out (" + std::to_string(maxTextFields) +
                                    " variables at most)");
  for (int i : tr.renamed)
    report::writeReportLine(st, "   " + tr.headerNames[i] + " is named " + tr.names[i]);
  report::writeReportLine(st, "");
  reportFileSummary(st);
  st.openFileName = systemFileName;
  return true;
}

}  // namespace data
