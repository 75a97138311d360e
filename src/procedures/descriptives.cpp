#include "procedures/descriptives.h"

#include <string>
#include <vector>

#include "data/analysis_checks.h"
#include "data/case_block.h"
#include "data/case_selection.h"
#include "data/memory.h"
#include "data/value_store.h"
#include "procedures/univariate_stats.h"
#include "report/indicator.h"
#include "report/report_writer.h"

namespace procedures {

namespace {

// Records for up to 500 chosen variables, and one spare.
constexpr size_t recordRoom = 501 * sizeof(MomentRecord);

bool isMarked(const core::VariableInfo& v) {
  return v.mark == 'x' || v.mark == 'y' || v.mark == 'z';
}

// One pass over the cases: every valid value of a numeric chosen variable goes
// into its record. A value is valid when it is neither the system-missing value
// nor the variable's own missing value, judged variable by variable.
void accumulateFromCases(core::ProgramState& st, const std::vector<int>& chosen,
                         std::vector<MomentRecord>& records) {
  auto& d = st.data;
  struct Column {
    size_t slot;
    double missingValue;
    MomentRecord* record;
  };
  std::vector<Column> numeric;
  for (size_t q = 0; q < chosen.size(); ++q) {
    const core::VariableInfo& v = d.dict.variables[size_t(chosen[q])];
    if (core::isNumericType(v.type))
      numeric.push_back({size_t(chosen[q]), v.missingValue, &records[q]});
  }
  data::rewindCases(st);
  do {
    data::readCaseBlock(st);
    for (int r = 1; r <= d.block.rowsFilled; ++r) {
      if (!data::isCaseSelected(st, r)) continue;
      for (const Column& c : numeric) {
        const double x = d.block.slot(r, int(c.slot));
        if (x != core::systemMissing && x != c.missingValue) addObservation(*c.record, x);
      }
    }
  } while (d.block.casesRead < d.dict.caseCount && !st.abortFlag);
  report::showIndicator(st, "", st.screen.colours.statusAttr);
}

// Keyboard data: each marked keyboard variable is collected and summarised on its own.
void accumulateFromKeyboard(core::ProgramState& st, std::vector<int>& chosen,
                            std::vector<MomentRecord>& records) {
  for (int v : {core::keyboardVar1, core::keyboardVar2}) {
    if (!isMarked(st.data.dict.variables[size_t(v)])) continue;
    data::collectValues(st, v);
    // Not columnMoments: writeDescriptiveLine finishes the variance, and a
    // second division would shrink it by n - 1 again.
    chosen.push_back(v);
    records.push_back(accumulateColumn(st.data.store, 1));
  }
}

std::string remarkFor(uint8_t type) {
  switch (type) {
    case core::TypeString: return report::blanks(7) + "This is a String (Alphanumeric) variable  ";
    case core::TypeDate: return report::blanks(17) + "This is a Date field";
    case core::TypeMemo: return report::blanks(17) + "This is a memo field";
    default: return "";
  }
}

void writeVariableLines(core::ProgramState& st, const std::vector<int>& chosen,
                        std::vector<MomentRecord>& records) {
  const auto& dict = st.data.dict;
  for (size_t q = 0; q < chosen.size(); ++q) {
    const int v = chosen[q];
    const core::VariableInfo& info = dict.variables[size_t(v)];
    std::string line = report::padRight(info.name, 10);
    if (core::isNumericType(info.type)) {
      MomentRecord& r = records[q];
      const int d = report::decimalsFor(r.minimum, r.maximum - r.minimum, 2);
      line += writeDescriptiveLine(st, r, d);
    } else {
      line += remarkFor(info.type);
    }
    const std::string label = v <= core::maxVariables ? dict.labels[size_t(v)] : std::string();
    report::writeReportLine(st, line + "  " + label);
  }
}

}  // namespace

void runDescriptives(core::ProgramState& st) {
  const size_t mark = data::takeHeapMark(st);
  st.memory.mark = mark;
  std::vector<int> chosen;
  std::vector<MomentRecord> records;
  if (data::memoryAvailable(st, recordRoom)) {
    if (st.keyboardMode) {
      accumulateFromKeyboard(st, chosen, records);
    } else {
      const auto& dict = st.data.dict;
      for (int v = 1; v <= dict.recordWidth && v <= core::maxVariables; ++v)
        if (isMarked(dict.variables[size_t(v)])) chosen.push_back(v);
      records.assign(chosen.size(), MomentRecord{});
      accumulateFromCases(st, chosen, records);
    }
  }

  st.stringVariablesAllowed = true;
  if (data::checkPair(st, 1, 1)) {
    report::writeReportLine(st, "DESCRIPTIVE");
    data::writeSelectionHeader(st);
    report::writeReportLine(st, "\r\nVariable" + report::blanks(9) + "Mean" + report::blanks(4) +
                                    "Std Dev" + report::blanks(3) + "Minimum" + report::blanks(3) +
                                    "Maximum" + report::blanks(6) + "N  Label\r\n");
    writeVariableLines(st, chosen, records);
  }
  data::releaseToMark(st, mark);
  report::reportEnd(st);
}

}  // namespace procedures
