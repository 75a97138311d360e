/*
 * Translates a statistics file, read through the ReadStat library, into the program's system file
 * and builds its dictionary. translateReadStat registers callbacks on a parser and gives them one
 * Translation as context. onMetadata sets the label-set name width for Stata files, and onVariable
 * records each column's type, missing ranges, name, label and decimals. onValueLabel gathers
 * numeric labels by set name, and onValue fills a row of doubles, writing the previous row when
 * the observation index changes. After the parse the last row and the value-label area are written
 * and buildDictionary fills `out`; openReadStatFile runs this into a staging file and renames it
 * over the system file on success.
 */
#include "data/readstat_reader.h"

#include <readstat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "data/file_summary.h"
#include "data/io_retry.h"
#include "data/new_data_set.h"
#include "data/number_text.h"
#include "data/system_file.h"
#include "data/text_reader.h"
#include "platform/cp437.h"
#include "report/io_errors.h"
#include "report/report_writer.h"
#include "report/text_ops.h"

namespace data {

namespace {

// Longest variable name the dictionary takes; programNames cuts to this.
constexpr size_t nameLength = 8;
// A text value fills one 8-byte double slot, so this is also the width every variable gets in the
// dictionary.
constexpr size_t slotCharacters = 8;
// Characters allowed first in a name; nameRest adds the ones allowed after it. Only upper-case
// letters appear, so names are upper-cased before they are checked.
constexpr const char* nameStart = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_$#@";
constexpr const char* nameRest = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_$#@.0123456789";

// True for a name of 1 to 8 characters whose first is in nameStart and all others in nameRest,
// e.g. "AGE" or "Q1.2"; false for "1Q" or "AGE GROUP".
bool isProgramName(const std::string& n) {
  return !n.empty() && n.size() <= nameLength && std::strchr(nameStart, n[0]) &&
         n.find_first_not_of(nameRest) == std::string::npos;
}

// A column of the file as it goes into the system file.
struct Column {
  // True for ReadStat's string type class; such columns get no missing ranges.
  bool text = false;
  // User-missing values and ranges; every value inside one is written as
  // `marker`, the one missing value the dictionary holds for a variable.
  std::vector<std::pair<double, double>> missing;
  // Stays system-missing unless onVariable finds a legal end of some missing range.
  double marker = core::systemMissing;
};

// A variable's descriptive facts, kept apart from Column because only buildDictionary needs them.
struct VariableFacts {
  std::string name, label;  // console's characters
  std::string labelSet;     // ReadStat's name of the value-label set
  uint8_t decimals = 0;
};

using LabelSet = core::ValueLabelTable;

// The state all callbacks share through the parser's context pointer. currentCase is -1 until the
// first value arrives; cases counts rows already written; labelSetNameMax stays 129 unless
// onMetadata sees a Stata file.
struct Translation {
  core::ProgramState& st;
  SystemFileWriter writer;
  std::vector<Column> columns;
  std::vector<VariableFacts> facts;
  std::map<std::string, LabelSet> labelSets;
  std::vector<double> row, blankRow;
  int64_t cases = 0;
  int64_t currentCase = -1;
  size_t labelSetNameMax = 129;
  ReadStatSummary& summary;
  ReadStatResult result = ReadStatResult::Ok;
  ReadStatFormat format = ReadStatFormat::None;
};

// The decimals a display format asks for: the digits after its point
// ("F8.2", "%9.2f", "8.2"); none for formats without them ("%td", "BEST12.").
uint8_t decimalsOfFormat(const char* format) {
  // A variable without a format gets no decimals.
  if (!format) return 0;
  // The last dot is used, so "F8.2" reads "2" and "BEST12." reads an empty digit run, giving 0.
  const char* dot = std::strrchr(format, '.');
  if (!dot) return 0;
  int d = 0;
  // Digits stop at the first non-digit ("%9.2f" gives 2) or once the value has reached 100.
  for (const char* p = dot + 1; *p >= '0' && *p <= '9' && d < 100; ++p) d = d * 10 + (*p - '0');
  return uint8_t(d);
}

// Widens any numeric ReadStat value to a double; string and other types give false and leave `out`
// as it was.
bool numericOf(const readstat_value_t& v, double& out) {
  switch (v.type) {
    case READSTAT_TYPE_INT8: out = v.v.i8_value; return true;
    case READSTAT_TYPE_INT16: out = v.v.i16_value; return true;
    case READSTAT_TYPE_INT32: out = v.v.i32_value; return true;
    case READSTAT_TYPE_FLOAT: out = v.v.float_value; return true;
    case READSTAT_TYPE_DOUBLE: out = v.v.double_value; return true;
    default: return false;
  }
}

// Packs text into one double: converted to the console's characters, trailing blanks dropped, cut
// to 8 and padded with blanks, and the 8 bytes reinterpreted as a double. `cut` is only ever set,
// never cleared, so callers can gather it over many values.
double textSlot(const char* utf8, bool& cut) {
  const std::string text = utf8 ? platform::fromHostText(utf8) : std::string();
  // Trailing blanks are padding in these files, not part of the text.
  const size_t used = text.find_last_not_of(' ') + 1;
  if (used > slotCharacters) cut = true;
  char bytes[slotCharacters];
  std::memset(bytes, ' ', slotCharacters);
  std::memcpy(bytes, text.data(), std::min(used, slotCharacters));
  double slot;
  std::memcpy(&slot, bytes, slotCharacters);
  return slot;
}

// The library hands over a Stata variable's label-set name as it stands in
// the file, without an end when it fills its field: read no further than
// the field's width for the file's version.
int onMetadata(readstat_metadata_t* metadata, void* ctx) {
  auto& t = *static_cast<Translation*>(ctx);
  const int version = readstat_get_file_format_version(metadata);
  // Other formats keep the 129 set in translateReadStat; e.g. a Stata version 117 file gets 33.
  if (t.format == ReadStatFormat::Dta)
    t.labelSetNameMax = version < 108 ? 9 : version < 118 ? 33 : 129;
  return READSTAT_HANDLER_OK;
}

// strnlen keeps the read inside the field's width; a null name gives an empty set name, which
// buildDictionary treats as no labels.
std::string labelSetName(const Translation& t, const char* name) {
  return name ? std::string(name, strnlen(name, t.labelSetNameMax)) : std::string();
}

int onVariable(int index, readstat_variable_t* variable, const char* labelSet, void* ctx) {
  auto& t = *static_cast<Translation*>(ctx);
  // Aborting makes the parse fail; translateReadStat then keeps this result instead of Invalid.
  if (index >= core::maxVariables) {
    t.result = ReadStatResult::TooManyVariables;
    return READSTAT_HANDLER_ABORT;
  }
  Column c;
  c.text = readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_STRING;
  // Missing ranges are read only for numeric columns; a range with a non-numeric end is skipped.
  if (!c.text) {
    const int n = readstat_variable_get_missing_ranges_count(variable);
    for (int i = 0; i < n; ++i) {
      double lo, hi;
      if (!numericOf(readstat_variable_get_missing_range_lo(variable, i), lo) ||
          !numericOf(readstat_variable_get_missing_range_hi(variable, i), hi))
        continue;
      c.missing.emplace_back(lo, hi);
      // The first legal end of any range becomes the marker: ranges (-9,-9) and (97,99) give -9,
      // so a value of 98 is later written as -9.
      for (double end : {lo, hi})
        if (c.marker == core::systemMissing && isLegalDataValue(end)) c.marker = end;
    }
  }
  VariableFacts f;
  // The library gives no text (a null pointer) for an empty name or label.
  const char* name = readstat_variable_get_name(variable);
  const char* label = readstat_variable_get_label(variable);
  if (name) f.name = platform::fromHostText(name);
  if (label) f.label = platform::fromHostText(label);
  // Stored under the same cut name that onValueLabel uses, so the lookup in buildDictionary
  // matches.
  f.labelSet = labelSetName(t, labelSet);
  f.decimals = c.text ? 0 : decimalsOfFormat(readstat_variable_get_format(variable));
  // Growing to index + 1 places each variable by its own index, whatever order the calls come in;
  // slots not yet filled keep default values.
  t.columns.resize(size_t(index) + 1);
  t.facts.resize(size_t(index) + 1);
  t.columns[size_t(index)] = std::move(c);
  t.facts[size_t(index)] = std::move(f);
  return READSTAT_HANDLER_OK;
}

// Collects the labels of numeric values into t.labelSets, keyed by the cut set name.
int onValueLabel(const char* labelSet, readstat_value_t value, const char* label, void* ctx) {
  auto& t = *static_cast<Translation*>(ctx);
  double key;
  // Labels of text values and of tagged missing values have no number to sit on.
  if (!labelSet || value.is_system_missing || value.is_tagged_missing || !numericOf(value, key))
    return READSTAT_HANDLER_OK;
  // operator[] makes the set on its first label, so sets no variable uses still go into the label
  // area.
  auto& set = t.labelSets[labelSetName(t, labelSet)];
  // Labels past maxValueLabels in a set are dropped, and each label is cut to maxLabelLength
  // characters.
  if (set.size() < size_t(core::maxValueLabels))
    set.push_back({key, platform::fromHostText(label ? label : "").substr(0, core::maxLabelLength)});
  return READSTAT_HANDLER_OK;
}

// Writes the current row as doubles; caseCount in the dictionary is an int32_t, so a row past
// INT32_MAX stops the translation.
bool writeRow(Translation& t) {
  if (t.cases == INT32_MAX) {
    t.result = ReadStatResult::TooManyCases;
    return false;
  }
  ++t.cases;
  for (double v : t.row)
    if (!writeSystemValue(t.st, t.writer, v)) {
      t.result = ReadStatResult::WriteFailed;
      return false;
    }
  return true;
}

// Assembles a row across calls, one value per call; a new observation index first writes the
// finished row. This relies on the values of one observation arriving together.
int onValue(int obsIndex, readstat_variable_t* variable, readstat_value_t value, void* ctx) {
  auto& t = *static_cast<Translation*>(ctx);
  if (obsIndex != t.currentCase) {
    // On the first value currentCase is -1, so there is no finished row yet.
    if (t.currentCase >= 0 && !writeRow(t)) return READSTAT_HANDLER_ABORT;
    t.currentCase = obsIndex;
    // The blank row is built once and rebuilt only if the column count has changed.
    if (t.blankRow.size() != t.columns.size()) {
      // A value the file does not give is missing: blanks in a text slot.
      bool cut = false;
      t.blankRow.assign(t.columns.size(), core::systemMissing);
      for (size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].text) t.blankRow[i] = textSlot("", cut);
    }
    // Starting each row from blanks leaves any value the file does not give as missing.
    t.row = t.blankRow;
  }
  const size_t index = size_t(readstat_variable_get_index(variable));
  if (index >= t.row.size()) return READSTAT_HANDLER_ABORT;  // a value of no variable
  const Column& c = t.columns[index];
  double& slot = t.row[index];
  if (c.text) {
    // Values of other types leave the text slot blank.
    if (value.type == READSTAT_TYPE_STRING || value.type == READSTAT_TYPE_STRING_REF)
      slot = textSlot(value.v.string_value, t.summary.stringsCut);
    return READSTAT_HANDLER_OK;
  }
  double x;
  // System and tagged missing values, and values with no number, keep the slot's system-missing.
  if (value.is_system_missing || value.is_tagged_missing || !numericOf(value, x))
    return READSTAT_HANDLER_OK;  // already missing
  // Ranges are inclusive: a value equal to either end is user-missing and written as the column's
  // marker.
  for (const auto& [lo, hi] : c.missing)
    if (x >= lo && x <= hi) {
      slot = c.marker;
      return READSTAT_HANDLER_OK;
    }
  // A value isLegalDataValue rejects stays system-missing and is counted for the report.
  if (isLegalDataValue(x)) slot = x;
  else ++t.summary.illegal;
  return READSTAT_HANDLER_OK;
}

// The library's messages are dropped; a failure still shows in the error code parseWith returns.
void ignoreError(const char*, void*) {}

// None and any unlisted format give READSTAT_ERROR_PARSE, which translateReadStat turns into
// Invalid.
readstat_error_t parseWith(readstat_parser_t* parser, ReadStatFormat format, const char* path,
                           void* ctx) {
  switch (format) {
    case ReadStatFormat::Sav: return readstat_parse_sav(parser, path, ctx);
    case ReadStatFormat::Por: return readstat_parse_por(parser, path, ctx);
    case ReadStatFormat::Dta: return readstat_parse_dta(parser, path, ctx);
    case ReadStatFormat::Sas7bdat: return readstat_parse_sas7bdat(parser, path, ctx);
    case ReadStatFormat::Xport: return readstat_parse_xport(parser, path, ctx);
    case ReadStatFormat::None: break;
  }
  return READSTAT_ERROR_PARSE;
}

// Lets unique_ptr free the parser on every return path of translateReadStat.
struct ParserFree {
  void operator()(readstat_parser_t* p) const { readstat_parser_free(p); }
};

// The value-label area after the data: for every label set, entries of an
// 8-byte value and a label with its length byte; `start` receives each set's
// position (counted from 1) and `end` the position after its last entry + 1.
std::string labelArea(const std::map<std::string, LabelSet>& sets,
                      std::map<std::string, std::pair<int32_t, int32_t>>& positions) {
  std::string area;
  for (const auto& [name, entries] : sets) {
    // An empty set gets no position, so a variable naming it gets no label range.
    if (entries.empty()) continue;
    const int32_t start = int32_t(area.size()) + 1;
    for (const auto& e : entries) {
      // The value's 8 bytes go in as they lie in memory, the same form writeRow gives values.
      area.append(reinterpret_cast<const char*>(&e.value), 8);
      area.push_back(char(uint8_t(e.label.size())));
      area += e.label;
    }
    // E.g. one set labelling 0 "No" and 1 "Yes": entries of 11 and 12 bytes make 23, so start is 1
    // and end 25.
    positions[name] = {start, int32_t(area.size()) + 2};
  }
  return area;
}

// Pads the bytes with zeros to a whole number of 8-byte slots and writes each slot as a double, so
// the label area follows the rows in the same stream; 23 bytes become 24, three doubles.
bool writeBytes(Translation& t, std::string bytes) {
  bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
  for (size_t i = 0; i < bytes.size(); i += 8) {
    double v;
    std::memcpy(&v, bytes.data() + i, 8);
    if (!writeSystemValue(t.st, t.writer, v)) return false;
  }
  return true;
}

void buildDictionary(const Translation& t, const std::map<std::string, std::pair<int32_t, int32_t>>&
                                                positions,
                     NewDataSet& out) {
  auto& d = out.dict;
  const int width = int(t.columns.size());
  std::vector<std::string> originals;
  for (const auto& f : t.facts) originals.push_back(f.name);
  // Names are made for all variables at once so later duplicates can be told from earlier ones.
  const std::vector<std::string> names = programNames(originals);
  // Dictionary variables are numbered from 1; facts and columns from 0.
  for (int v = 1; v <= width; ++v) {
    const VariableFacts& f = t.facts[size_t(v - 1)];
    auto& var = d.variables[v];
    var.name = names[size_t(v - 1)];
    var.type = t.columns[size_t(v - 1)].text ? core::TypeString : core::TypeNumber;
    var.width = uint8_t(slotCharacters);
    var.decimals = f.decimals;
    // The column's marker, or system-missing when the column had no legal missing-range end.
    var.missingValue = t.columns[size_t(v - 1)].marker;
    // A variable gets label positions only when it names a set and that set had entries.
    if (auto p = positions.find(f.labelSet); !f.labelSet.empty() && p != positions.end()) {
      var.labelsStart = p->second.first;
      var.labelsEnd = p->second.second;
    }
    // A renamed variable keeps its own name in its label.
    const bool renamed = var.name != report::toUpperAscii(f.name);
    d.labels[v] = !renamed ? f.label : f.label.empty() ? f.name : f.name + ": " + f.label;
    d.browseOrder[v] = int16_t(v);
  }
  // Each row holds one 8-byte slot per variable.
  d.recordWidth = uint16_t(width);
  d.variableCount = int16_t(width);
  d.caseCount = int32_t(t.cases);
  d.dataStart = 0;
  d.sourceFormat = core::SourceFormat::SystemRows;
  d.valuesInRange = true;  // onValue keeps only legal values
  // The label area starts right after the rows; 10 cases of 3 variables put it at byte 240.
  out.labelBase = t.cases * width * 8;
}

}  // namespace

// Only the text after the last dot counts, so "a.tar.sav" is Sav and a name without a dot is None.
ReadStatFormat readStatFormatOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return ReadStatFormat::None;
  const std::string ext = report::toUpperAscii(name.substr(dot + 1));
  if (ext == "SAV" || ext == "ZSAV") return ReadStatFormat::Sav;
  if (ext == "POR") return ReadStatFormat::Por;
  if (ext == "DTA") return ReadStatFormat::Dta;
  if (ext == "SAS7BDAT") return ReadStatFormat::Sas7bdat;
  if (ext == "XPT") return ReadStatFormat::Xport;
  return ReadStatFormat::None;
}

// A name kept as it is must be legal once upper-cased and not already taken; otherwise illegal
// characters are dropped, "V" is put in front of an empty name or a bad first character, the
// result is cut to 8, and a number replaces its end until it is unused. E.g. "2nd score" becomes
// "V2NDSCOR"; a second "Age" becomes "AGE1".
std::vector<std::string> programNames(const std::vector<std::string>& originals) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (const std::string& original : originals) {
    std::string name = report::toUpperAscii(original);
    if (!isProgramName(name) || taken.count(name)) {
      std::string base;
      for (char c : name)
        if (std::strchr(nameRest, c) && c != '\0') base += c;
      if (base.empty() || !std::strchr(nameStart, base[0])) base = "V" + base;
      base = base.substr(0, nameLength);
      name = base;
      // The suffix takes the last places of a full name: "LONGNAME" taken gives "LONGNAM1", then
      // "LONGNAM2".
      for (int n = 1; taken.count(name); ++n) {
        const std::string suffix = std::to_string(n);
        name = base.substr(0, nameLength - suffix.size()) + suffix;
      }
    }
    taken.insert(name);
    names.push_back(name);
  }
  return names;
}

ReadStatResult translateReadStat(core::ProgramState& st, const std::string& path,
                                 ReadStatFormat format, const std::string& target,
                                 NewDataSet& out, ReadStatSummary& summary) {
  // Field order follows Translation's members; 129 is the default label-set name width and -1
  // means no case yet.
  Translation t{st, {}, {}, {}, {}, {}, {}, 0, -1, 129, summary, ReadStatResult::Ok, format};
  std::unique_ptr<readstat_parser_t, ParserFree> parser(readstat_parser_init());
  if (!parser) return ReadStatResult::Invalid;
  readstat_set_metadata_handler(parser.get(), onMetadata);
  readstat_set_variable_handler(parser.get(), onVariable);
  readstat_set_value_handler(parser.get(), onValue);
  readstat_set_value_label_handler(parser.get(), onValueLabel);
  readstat_set_error_handler(parser.get(), ignoreError);
  // The target is created before the parse because rows are written to it while the library reads.
  if (!createSystemFile(st, t.writer, target)) return ReadStatResult::WriteFailed;

  const readstat_error_t error = parseWith(parser.get(), format, path.c_str(), &t);
  bool ok = error == READSTAT_OK && t.result == ReadStatResult::Ok;
  // A library error that no callback explained is reported as an invalid file.
  if (!ok && t.result == ReadStatResult::Ok) t.result = ReadStatResult::Invalid;
  // A file with no variables yields Invalid, even when it parsed.
  if (ok && t.columns.empty()) {
    t.result = ReadStatResult::Invalid;
    ok = false;
  }
  // onValue writes a row only when the next one starts, so the last row is written here.
  if (ok && t.currentCase >= 0) ok = writeRow(t);
  std::map<std::string, std::pair<int32_t, int32_t>> positions;
  // The label area goes after the last row, where labelBase in buildDictionary points.
  if (ok && !writeBytes(t, labelArea(t.labelSets, positions))) {
    t.result = ReadStatResult::WriteFailed;
    ok = false;
  }
  if (ok && !closeSystemFile(st, t.writer)) {
    t.result = ReadStatResult::WriteFailed;
    ok = false;
  }
  // On any failure the partly written file is abandoned and `out` is left unfilled.
  if (!ok) {
    abandonSystemFile(t.writer);
    return t.result;
  }
  buildDictionary(t, positions, out);
  return ReadStatResult::Ok;
}

// Translates into a staging file first, so the existing system file stays in place until the
// translation has succeeded.
bool openReadStatFile(core::ProgramState& st, const std::string& path, ReadStatFormat format,
                      const std::string& fileName) {
  const std::string staging = st.programDirectory + stagingFileName;
  const std::string target = st.programDirectory + systemFileName;
  auto built = makeNewDataSet();
  ReadStatSummary summary;
  const ReadStatResult result = translateReadStat(st, path, format, staging, *built, summary);
  switch (result) {
    case ReadStatResult::Ok: break;
    case ReadStatResult::Invalid:
      report::showErrorWindow(st, "Invalid format - Not a valid data file");
      break;
    case ReadStatResult::TooManyVariables:
      report::showErrorWindow(st, "Too many variables in the file");
      break;
    case ReadStatResult::TooManyCases: report::showErrorWindow(st, "Too many cases in the file"); break;
    // Write failures were already shown in the error window when they happened.
    case ReadStatResult::WriteFailed: break;  // the error window has said why
  }
  // Only a finished translation replaces the system file; if the rename fails the staging file is
  // removed.
  if (result == ReadStatResult::Ok && std::rename(staging.c_str(), target.c_str()) != 0) {
    reportFileError(st, errno);
    std::remove(staging.c_str());
    return false;
  }
  if (result != ReadStatResult::Ok) {
    std::remove(staging.c_str());
    return false;
  }
  // The data set open until now reads on through its own open file if this fails.
  if (!installDataSet(st, *built, target, fileName)) return false;
  report::writeReportLine(
      st, "The " + fileName + " file has been translated to a temporary system file");
  if (summary.illegal > 0)
    report::writeReportLine(st, "   " + report::padLeft(std::to_string(summary.illegal), 3) +
                                    " illegal values (recode as missing)");
  if (summary.stringsCut)
    report::writeReportLine(st, "   Strings longer than 8 characters cut to 8");
  report::writeReportLine(st, "");
  reportFileSummary(st);
  st.openFileName = systemFileName;
  return true;
}

}  // namespace data
