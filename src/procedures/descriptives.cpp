/*
 * Summarises each chosen variable (mean, standard deviation, minimum, maximum, N) and writes the
 * summary as a report. runDescriptives takes a heap mark, checks there is room for the moment
 * records, then accumulates them either from keyboard data, one marked variable at a time, or from
 * the selected cases of the data file. computeDescriptives finishes each record and chooses its
 * decimals, and writeDescriptives prints the heading and one line per variable. The heap is
 * released to the mark and the report ended whether or not anything was written.
 */
#include "procedures/descriptives.h"

#include <string>
#include <vector>

#include "data/analysis_checks.h"
#include "data/case_loop.h"
#include "data/memory.h"
#include "data/value_store.h"
#include "procedures/chosen_variables.h"
#include "procedures/univariate_stats.h"
#include "report/indicator.h"
#include "report/number_format.h"
#include "report/report_writer.h"

namespace procedures {

namespace {

// Records for up to 500 chosen variables, and one spare.
constexpr size_t recordRoom = 501 * sizeof(MomentRecord);

}  // namespace

// Returns one record per chosen variable, in the order of `chosen`; records of non-numeric
// variables stay untouched, so records[q] always belongs to chosen[q]. Only values that pass
// isValidValue are added.
std::vector<MomentRecord> accumulateChosen(core::ProgramState& st, const std::vector<int>& chosen) {
  auto& d = st.data;
  std::vector<MomentRecord> records(chosen.size());
  struct Column {
    size_t slot;
    const core::VariableInfo* info;
    MomentRecord* record;
  };
  std::vector<Column> numeric;
  for (size_t q = 0; q < chosen.size(); ++q) {
    const core::VariableInfo& v = d.dict.variables[size_t(chosen[q])];
    // The pointer into `records` stays valid because the vector is sized once and never grows
    // afterwards.
    if (core::isNumericType(v.type)) numeric.push_back({size_t(chosen[q]), &v, &records[q]});
  }
  data::forEachSelectedCase(st, [&](const char* row, int) {
    for (const Column& c : numeric) {
      const double x = data::valueInRow(row, c.slot);
      if (data::isValidValue(*c.info, x)) addObservation(*c.record, x);
    }
    return true;
  });
  report::showIndicator(st, "", st.screen.colours.statusAttr);
  return records;
}

namespace {

// Keyboard data: each marked keyboard variable is collected and summarised on its own.
void accumulateFromKeyboard(core::ProgramState& st, std::vector<int>& chosen,
                            std::vector<MomentRecord>& records) {
  // `chosen` and `records` grow together, so the pairing by index that computeDescriptives relies
  // on holds here too.
  for (int v : chosenVariables(st.data.dict, true)) {
    data::collectValues(st, v);
    chosen.push_back(v);
    records.push_back(accumulateColumn(st.data.store, 1));
  }
}

// Non-numeric variables get a remark in place of statistics; any other type gets an empty remark.
std::string remarkFor(uint8_t type) {
  switch (type) {
    case core::TypeString:
      return report::codedBlanks(7) + "This is a String (Alphanumeric) variable  ";
    case core::TypeDate: return report::codedBlanks(17) + "This is a Date field";
    case core::TypeMemo: return report::codedBlanks(17) + "This is a memo field";
    default: return "";
  }
}

void writeVariableLines(core::ProgramState& st, const DescriptivesResults& res) {
  const auto& dict = st.data.dict;
  for (const DescriptivesResults::Line& l : res.lines) {
    const core::VariableInfo& info = dict.variables[size_t(l.variable)];
    std::string line = report::padRight(info.name, 10);
    line += core::isNumericType(info.type) ? descriptiveLineText(st, l.moments, l.decimals)
                                           : remarkFor(info.type);
    // Variables numbered above maxVariables have no entry in the labels, so they get an empty
    // label.
    const std::string label =
        l.variable <= core::maxVariables ? dict.labels[size_t(l.variable)] : std::string();
    report::writeReportLine(st, line + "  " + label);
  }
}

}  // namespace

DescriptivesResults computeDescriptives(const std::vector<int>& chosen,
                                        const std::vector<MomentRecord>& accumulated) {
  DescriptivesResults res;
  for (size_t q = 0; q < chosen.size(); ++q) {
    DescriptivesResults::Line l;
    l.variable = chosen[q];
    l.moments = finishedMoments(accumulated[q]);
    // The decimals depend on the minimum and the range of the values.
    l.decimals = report::decimalsFor(l.moments.minimum, l.moments.maximum - l.moments.minimum, 2);
    res.lines.push_back(l);
  }
  return res;
}

void writeDescriptives(core::ProgramState& st, const DescriptivesResults& res) {
  report::writeReportLine(st, "DESCRIPTIVE");
  data::writeSelectionHeader(st);
  report::writeReportLine(st, "\r\nVariable" + report::codedBlanks(9) + "Mean" +
                                  report::codedBlanks(4) + "Std Dev" + report::codedBlanks(3) +
                                  "Minimum" + report::codedBlanks(3) + "Maximum" +
                                  report::codedBlanks(6) + "N  Label\r\n");
  writeVariableLines(st, res);
}

void runDescriptives(core::ProgramState& st) {
  const size_t mark = data::takeHeapMark(st);
  st.memory.mark = mark;
  std::vector<int> chosen;
  std::vector<MomentRecord> records;
  // Without room for the records, `chosen` and `records` stay empty and no case is read.
  if (data::memoryAvailable(st, recordRoom)) {
    if (st.keyboardMode) {
      accumulateFromKeyboard(st, chosen, records);
    } else {
      chosen = chosenVariables(st.data.dict, false);
      records = accumulateChosen(st, chosen);
    }
  }

  st.stringVariablesAllowed = true;
  if (data::checkPair(st, 1, 1)) writeDescriptives(st, computeDescriptives(chosen, records));
  // Runs on every path, so memory taken since the mark is always given back.
  data::releaseToMark(st, mark);
  report::reportEnd(st);
}

}  // namespace procedures
