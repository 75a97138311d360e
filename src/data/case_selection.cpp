/*
 * Decides whether a row of the current case block passes the selection's one or two conditions,
 * and turns the condition texts typed in the options into variable numbers and constants. When a
 * field is left, its name is looked up with findVariableByName and its value text becomes either a
 * constant rounded to the 6-byte format or a variable number. selectionHolds then compares each
 * row against those stored results.
 */
#include "data/case_selection.h"

#include <algorithm>

#include "data/case_block.h"
#include "data/number_text.h"
#include "numeric/real48.h"
#include "report/text_ops.h"

namespace data {

namespace {

// Lookup results 0 (unknown name) and -1 (empty name or a number) both fail this test, so such a
// condition never holds.
bool isVariableOfDataSet(const core::ProgramState& st, int v) {
  return v >= 1 && v <= st.data.dict.recordWidth && v <= core::maxVariables;
}

// One condition on the case in `row`. Both sides are rounded to the 6-byte format,
// so a case value compares equal to the same number typed as the constant.
bool conditionHolds(const core::ProgramState& st, int row, int var, const std::string& op,
                    int valueVar, double constant) {
  if (!isVariableOfDataSet(st, var)) return false;
  double x = st.data.block.slot(row, var);
  // A missing case value fails the condition under every operator.
  if (isMissingValue(st, var, x)) return false;
  double v = constant;
  if (valueVar != -1) {
    if (!isVariableOfDataSet(st, valueVar)) return false;
    v = st.data.block.slot(row, valueVar);
    if (isMissingValue(st, valueVar, v)) return false;
    v = numeric::roundReal48(v);
  }
  x = numeric::roundReal48(x);
  // Operator characters combine: with ">=" the condition holds when x == v or x > v; an operator
  // with none of =, > or < never holds.
  auto has = [&](char c) { return op.find(c) != std::string::npos; };
  return (has('=') && x == v) || (has('>') && x > v) || (has('<') && x < v);
}

}  // namespace

bool selectionHolds(core::ProgramState& st, int row) {
  const core::OptionSet& o = st.options;
  bool c1 = conditionHolds(st, row, o.cond1Variable, o.cond1Operator.str(), o.cond1ValueVariable,
                           st.run.cond1Constant);
  // Condition 2 counts only when it names a variable, as the selection header shows it.
  if (o.cond2Variable <= 0) return c1;
  bool c2 = conditionHolds(st, row, o.cond2Variable, o.cond2Operator.str(), o.cond2ValueVariable,
                           st.run.cond2Constant);
  // condJoin 1 joins the conditions with or; any other value joins them with and.
  return o.condJoin == 1 ? (c1 || c2) : (c1 && c2);
}

int16_t findVariableByName(const core::ProgramState& st, const std::string& name) {
  // Searches from the last variable down, so with two variables of the same name the higher number
  // wins.
  if (name.empty()) return -1;
  const auto& d = st.data.dict;
  for (int v = std::min<int>(d.recordWidth, core::maxVariables); v >= 1; --v)
    if (d.variables[size_t(v)].name == name) return int16_t(v);
  return 0;
}

void resolveConditionValue(core::ProgramState& st, core::OptionSet& opts, int condition) {
  auto& text = condition == 1 ? opts.cond1Value : opts.cond2Value;
  double& constant = condition == 1 ? st.run.cond1Constant : st.run.cond2Constant;
  std::string t = report::trimBlanks(text.str());
  text.set(t);
  double x = 0.0;
  bool isNumber = parseNumber(t, x);
  constant = isNumber ? numeric::roundReal48(x) : 0.0;
  // A number sets the value variable to -1 so that conditionHolds uses the constant; any other
  // text is looked up as a variable name and the constant stays 0.
  int16_t valueVar = isNumber ? int16_t(-1) : findVariableByName(st, t);
  (condition == 1 ? opts.cond1ValueVariable : opts.cond2ValueVariable) = valueVar;
}

std::string leaveSelectionField(core::ProgramState& st, core::OptionSet& opts, int field,
                                bool leftWithEscape) {
  if (field == 21 || field == 25) {
    auto& text = field == 21 ? opts.cond1VarName : opts.cond2VarName;
    std::string t = report::trimBlanks(text.str());
    text.set(t);
    int16_t var = findVariableByName(st, t);
    (field == 21 ? opts.cond1Variable : opts.cond2Variable) = var;
    // An empty name returns -1 and so gives no message; only a name no variable has is refused,
    // and not when Escape left the field.
    return var == 0 && !leftWithEscape ? illegalVariableName : "";
  }
  if (field == 23 || field == 27) {
    int condition = field == 23 ? 1 : 2;
    resolveConditionValue(st, opts, condition);
    int16_t valueVar = condition == 1 ? opts.cond1ValueVariable : opts.cond2ValueVariable;
    return valueVar == 0 && !leftWithEscape ? illegalConditionValue : "";
  }
  return "";
}

void resolveSelection(core::ProgramState& st) {
  for (int condition = 1; condition <= 2; ++condition) {
    const auto& text = condition == 1 ? st.options.cond1Value : st.options.cond2Value;
    double& constant = condition == 1 ? st.run.cond1Constant : st.run.cond2Constant;
    double x = 0.0;
    // Only the constants are recomputed; the variable numbers keep what was resolved when the
    // fields were left.
    constant = parseNumber(report::trimBlanks(text.str()), x) ? numeric::roundReal48(x) : 0.0;
  }
}

}  // namespace data
