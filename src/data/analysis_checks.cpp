/*
 * Checks each pair before a procedure runs and writes the report lines the procedures share: the
 * pair's heading, the selection in force, and the reasons a statistic cannot be given. Pair
 * positions are 1-based indexes into the X and Y lists, and those lists hold dictionary variable
 * numbers. A failed memory charge sets both the abort flag and the out-of-memory flag. The next
 * checkPair then reports it through writeAbortReason, and releaseProcedureMemory later returns the
 * budget to the collection's mark.
 */
#include "data/analysis_checks.h"

#include "data/memory.h"
#include "report/report_writer.h"

namespace data {

namespace {

// Every "cannot calculate" message begins with this; callers append the reason and a closing "
// ***".
const char* cannotCalculate = "\r\n*** Ordinex cannot calculate this statistics\r\n    because ";

// pairX is a 1-based X-list position; the list entry selects the dictionary variable. Neither
// index is checked.
const core::VariableInfo& xVariable(const core::ProgramState& st, int pairX) {
  return st.data.dict.variables[size_t(st.data.xList.vars[size_t(pairX)])];
}
const core::VariableInfo& yVariable(const core::ProgramState& st, int pairY) {
  return st.data.dict.variables[size_t(st.data.yList.vars[size_t(pairY)])];
}

// Only variables 1..500 have labels. Keyboard variables 501 and 502 and any other number get the
// empty string.
const std::string& labelOf(const core::ProgramState& st, int v) {
  static const std::string none;
  return v >= 1 && v <= core::maxVariables ? st.data.dict.labels[size_t(v)] : none;
}

}  // namespace

bool variablesUsable(const core::ProgramState& st, int pairX, int pairY) {
  uint8_t tx = xVariable(st, pairX).type, ty = yVariable(st, pairY).type;
  // With string variables allowed, every type except memo passes, including date and the
  // undetermined type 0.
  if (st.stringVariablesAllowed) return tx != core::TypeMemo && ty != core::TypeMemo;
  return core::isNumericType(tx) && core::isNumericType(ty);
}

// The type test comes before the abort flag, so an unusable pair reports its type even during an
// abort.
bool checkPair(core::ProgramState& st, int pairX, int pairY) {
  if (!variablesUsable(st, pairX, pairY)) {
    // The memo message wins when either variable is a memo field.
    bool memo = xVariable(st, pairX).type == core::TypeMemo ||
                yVariable(st, pairY).type == core::TypeMemo;
    report::writeReportLine(st, std::string(cannotCalculate) +
                                    (memo ? "one variable is a memo field ***"
                                          : "one variable is a string variable ***"));
    return false;
  }
  if (st.abortFlag) {
    writeAbortReason(st);
    return false;
  }
  return true;
}

// Order of precedence: out of memory, then a run-file error, then a user interruption.
void writeAbortReason(core::ProgramState& st) {
  const std::string& runError = st.data.store.runError;
  if (st.outOfMemoryFlag)
    report::writeReportLine(st, std::string(cannotCalculate) +
                                    "there is not enough computer memory available ***");
  else if (!runError.empty())
    report::writeReportLine(st, std::string(cannotCalculate) + runError + " ***");
  else
    report::writeReportLine(st, "\r\n*** User interrupted ***");
}

// Y comes first, then X. With no label on either, one line is written, such as ":  A with B".
// Otherwise two lines are written, names padded to 10 columns and followed by labels, with the
// joiner right-aligned in 6 columns under the 6 blanks.
void writePairHeading(core::ProgramState& st, int yVariable, int xVariable,
                      const std::string& joiner) {
  const auto& a = st.data.dict.variables[size_t(yVariable)];
  const auto& b = st.data.dict.variables[size_t(xVariable)];
  const std::string& la = labelOf(st, yVariable);
  const std::string& lb = labelOf(st, xVariable);
  if (la.empty() && lb.empty()) {
    report::writeReportLine(st, ":  " + a.name + " " + joiner + " " + b.name);
    return;
  }
  report::writeReportLine(st,
                          "\r\n\r\n" + report::codedBlanks(6) + report::padRight(a.name, 10) + la);
  report::writeReportLine(st, report::padLeft(joiner, 6) + report::padRight(b.name, 10) + lb);
}

void writeSelectionHeader(core::ProgramState& st) {
  const core::OptionSet& o = st.options;
  // Keyboard data are never filtered, so their reports announce no selection.
  if (!st.run.selectionOn || o.cond1Variable == -1 || st.keyboardMode) return;
  std::string line = "  SELECTION: " + o.cond1VarName.str() + " " + o.cond1Operator.str() + " " +
                     o.cond1Value.str();
  if (o.cond2Variable > 0)
    line += std::string(" ") + (o.condJoin == 1 ? "OR " : "AND") + "  " + o.cond2VarName.str() +
            " " + o.cond2Operator.str() + " " + o.cond2Value.str();
  report::writeReportLine(st, "\r\n" + line);
}

bool checkComputable(core::ProgramState& st, double x) {
  // Exact equality test, so systemMissing passes as computable.
  if (x != core::blankValue) return true;
  report::writeReportLine(st, "\r\n*** Unable to calculate this statistic ***");
  return false;
}

// Checked in order: fewer than 2 groups, then too many values, then the statistic x being blank.
bool checkGroups(core::ProgramState& st, int groupCount, bool tooManyValues, double x) {
  if (groupCount < 2) {
    report::writeReportLine(st, std::string(cannotCalculate) + "there is fewer than two groups ***");
    return false;
  }
  if (tooManyValues) {
    report::writeReportLine(st,
                            std::string(cannotCalculate) + "there is to many values in one variable ***");
    return false;
  }
  return checkComputable(st, x);
}

// Charges n bytes. After a failure nothing is redrawn, and the caller stops. After success the
// status line's free-memory figure is redrawn, if its hook is set.
bool memoryAvailable(core::ProgramState& st, size_t n) {
  if (!chargeMemory(st, n)) {
    st.abortFlag = st.outOfMemoryFlag = true;
    return false;
  }
  if (st.run.showFreeMemory) st.run.showFreeMemory(st);
  return true;
}

// Releases back to st.memory.mark, the heap mark taken when the collection began.
void releaseProcedureMemory(core::ProgramState& st) { releaseToMark(st, st.memory.mark); }

}  // namespace data
