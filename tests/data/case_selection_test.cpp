/*
 * Checks case selection against a small hand-built data set. The fixture fills the dictionary and
 * case block directly and sets condition texts as the dialog would. It resolves those texts
 * through leaveSelectionField, then asks isCaseSelected row by row. Resolution turns the name text
 * into a variable number (-1 for blank, 0 for unknown) and the value text into either a value
 * variable or a constant, so every row check depends on the resolve calls coming first. The tests
 * cover operator characters, missing values, decimal constants, variable-to-variable comparison,
 * joining two conditions, out-of-range numbers, name lookup and refused texts.
 */
#include "data/case_selection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using core::systemMissing;

// Variables: 1 AGE (own missing value 99), 2 LIMIT, 3 SCORE; the rows of the case
// block hold the given AGE and LIMIT values, SCORE = row number.
struct SelectionFixture {
  std::unique_ptr<core::ProgramState> st = std::make_unique<core::ProgramState>();

  // Variables and rows are numbered from 1. A LIMIT list shorter than AGE leaves the later rows at
  // 0.0, and SCORE holds the row number so the join tests can single out rows by it.
  SelectionFixture(const std::vector<double>& age, const std::vector<double>& limit = {}) {
    auto& d = st->data.dict;
    const char* names[] = {"AGE", "LIMIT", "SCORE"};
    for (int v = 1; v <= 3; ++v) {
      d.variables[v].name = names[v - 1];
      d.variables[v].type = core::TypeNumber;
      d.variables[v].missingValue = systemMissing;
    }
    d.variables[1].missingValue = 99;
    d.recordWidth = 3;
    d.variableCount = 3;
    for (size_t r = 1; r <= age.size(); ++r) {
      st->data.block.slot(int(r), 1) = age[r - 1];
      st->data.block.slot(int(r), 2) = r <= limit.size() ? limit[r - 1] : 0.0;
      st->data.block.slot(int(r), 3) = double(r);
    }
    st->data.block.rowsFilled = uint16_t(age.size());
    // Selection starts switched on, and -1 in all four numbers marks both conditions and their
    // value variables as absent until condition() resolves them.
    st->run.selectionOn = 1;
    st->options.cond1Variable = st->options.cond2Variable = -1;
    st->options.cond1ValueVariable = st->options.cond2ValueVariable = -1;
  }

  // Condition `c` as the dialog leaves it: name, operator and value text resolved.
  void condition(int c, const std::string& name, const std::string& op, const std::string& value) {
    auto& o = st->options;
    (c == 1 ? o.cond1VarName : o.cond2VarName).set(name);
    (c == 1 ? o.cond1Operator : o.cond2Operator).set(op);
    (c == 1 ? o.cond1Value : o.cond2Value).set(value);
    // Fields 21 and 25 hold the names, and 23 and 27 hold the values. Each resolve must return an
    // empty message, so a bad text fails here rather than at the row check.
    EXPECT_EQ(data::leaveSelectionField(*st, o, c == 1 ? 21 : 25, false), "");
    EXPECT_EQ(data::leaveSelectionField(*st, o, c == 1 ? 23 : 27, false), "");
  }

  std::vector<int> selectedRows() {
    std::vector<int> rows;
    for (int r = 1; r <= st->data.block.rowsFilled; ++r)
      if (data::isCaseSelected(*st, r)) rows.push_back(r);
    return rows;
  }
};

TEST(CaseSelection, OperatorIsASetOfCharacters) {
  // Rows: 29, 30, 31, system-missing, AGE's own missing value 99.
  struct Case {
    const char* op;
    std::vector<int> rows;
  } cases[] = {
      {"=", {2}},     {">", {3}},     {"<", {1}},     {">=", {2, 3}}, {"=>", {2, 3}},
      {"<=", {1, 2}}, {"<>", {1, 3}}, {"><", {1, 3}}, {"/", {}},      {"", {}},
  };
  // A fresh fixture is built for each operator. The order of the characters does not matter: "=>"
  // acts as ">=" and "><" as "<>", while "/" and an empty operator pick nothing. Rows 4 and 5
  // never pass.
  for (const Case& c : cases) {
    SelectionFixture f({29, 30, 31, systemMissing, 99});
    f.condition(1, "AGE", c.op, "30");
    EXPECT_EQ(f.selectedRows(), c.rows) << "operator \"" << c.op << "\"";
  }
}

TEST(CaseSelection, MissingValuesFailTheCondition) {
  // "<" must not pick the system-missing value (the most negative number) nor 99 by "<>".
  SelectionFixture f({5, systemMissing, 99, 200});
  f.condition(1, "AGE", "<", "100");
  EXPECT_EQ(f.selectedRows(), (std::vector<int>{1}));
  // "<" 100 keeps only 5 (200 is too large). "<>" 0 then adds 200, while the system-missing row
  // and 99 still fail.
  f.condition(1, "AGE", "<>", "0");
  EXPECT_EQ(f.selectedRows(), (std::vector<int>{1, 4}));
}

TEST(CaseSelection, DecimalConstantMatchesTheSameValueInACase) {
  SelectionFixture f({0.1, 0.2, 0.30000000000000004, 0.3});
  f.condition(1, "AGE", "=", "0.1");
  EXPECT_EQ(f.selectedRows(), (std::vector<int>{1}));
  f.condition(1, "AGE", "<", "0.1");
  EXPECT_EQ(f.selectedRows(), (std::vector<int>{}));
  // 0.1 + 0.2 and 0.3 differ only below the 6-byte format's precision.
  f.condition(1, "AGE", "=", "0.3");
  EXPECT_EQ(f.selectedRows(), (std::vector<int>{3, 4}));
  // A constant with no leading digit is read: .2 selects 0.2 and both 0.3 rows.
  f.condition(1, "AGE", ">=", ".2");
  EXPECT_EQ(f.selectedRows(), (std::vector<int>{2, 3, 4}));
}

TEST(CaseSelection, ValueNamingAVariableComparesWithinTheCase) {
  SelectionFixture f({10, 20, 30, 40, 0.1}, {15, 20, 25, systemMissing, 0.1});
  // The value text LIMIT resolves to variable 2 rather than a constant, so each row compares its
  // own AGE with its own LIMIT: 20>=20 and 30>=25 pass, 10>=15 fails.
  f.condition(1, "AGE", ">=", "LIMIT");
  EXPECT_EQ(f.st->options.cond1ValueVariable, 2);
  // Row 4: LIMIT missing fails; row 5: 0.1 equals 0.1.
  EXPECT_EQ(f.selectedRows(), (std::vector<int>{2, 3, 5}));
}

TEST(CaseSelection, JoinWordsAndAbsentConditions) {
  SelectionFixture f({10, 20, 30, 40});  // SCORE = 1, 2, 3, 4
  f.condition(1, "AGE", ">", "15");
  for (uint8_t join : {0, 1}) {  // no second condition: condition 1 alone
    f.st->options.condJoin = join;
    EXPECT_EQ(f.selectedRows(), (std::vector<int>{2, 3, 4}));
  }
  f.condition(2, "SCORE", "<>", "3");
  // Join 0 needs both conditions: AGE>15 gives rows 2 to 4, SCORE<>3 gives 1, 2 and 4, leaving 2
  // and 4.
  f.st->options.condJoin = 0;
  EXPECT_EQ(f.selectedRows(), (std::vector<int>{2, 4}));
  f.condition(2, "SCORE", "=", "1");
  // Join 1 takes either condition: row 1 passes by SCORE=1 alone, the rest by AGE.
  f.st->options.condJoin = 1;
  EXPECT_EQ(f.selectedRows(), (std::vector<int>{1, 2, 3, 4}));

  // Without condition 1 every case passes, whatever condition 2 says; so with the switch off.
  f.condition(1, "", "", "");
  EXPECT_EQ(f.st->options.cond1Variable, -1);
  f.st->options.condJoin = 0;
  EXPECT_EQ(f.selectedRows(), (std::vector<int>{1, 2, 3, 4}));
  // AGE>100 fails everywhere, and join 0 keeps condition 2 from adding row 1. Only clearing
  // run.selectionOn brings every row back.
  f.condition(1, "AGE", ">", "100");
  EXPECT_EQ(f.selectedRows(), (std::vector<int>{}));
  f.st->run.selectionOn = 0;
  EXPECT_EQ(f.selectedRows(), (std::vector<int>{1, 2, 3, 4}));
}

TEST(CaseSelection, NumbersOfNoVariableSelectNothingAndReadNoSlot) {
  // Saved numbers from a data set with more variables, or 0 left by F10 after the error.
  SelectionFixture f({10, 20});
  auto& o = f.st->options;
  o.cond1Operator.set(">=");
  // Unlike -1, which means no condition, the numbers 0 and -5 and any number above the three
  // variables make the condition fail for every row.
  for (int16_t var : {int16_t(0), int16_t(4), int16_t(600), int16_t(-5)}) {
    o.cond1Variable = var;
    EXPECT_EQ(f.selectedRows(), (std::vector<int>{})) << var;
  }
  o.cond1Variable = 1;
  o.cond1ValueVariable = 700;
  EXPECT_EQ(f.selectedRows(), (std::vector<int>{}));
}

TEST(CaseSelection, FindVariableByName) {
  SelectionFixture f({});
  f.st->data.dict.variables[3].name = "AGE";  // two of that name: the higher number wins
  // Lookup is exact and case-sensitive: empty text gives -1, while a prefix or a different case
  // gives 0.
  EXPECT_EQ(data::findVariableByName(*f.st, ""), -1);
  EXPECT_EQ(data::findVariableByName(*f.st, "AGE"), 3);
  EXPECT_EQ(data::findVariableByName(*f.st, "LIMIT"), 2);
  EXPECT_EQ(data::findVariableByName(*f.st, "LIM"), 0);
  EXPECT_EQ(data::findVariableByName(*f.st, "limit"), 0);
}

TEST(CaseSelection, LeavingTheFieldsResolvesAndRefuses) {
  SelectionFixture f({});
  auto& o = f.st->options;
  o.cond1VarName.set("  LIMIT ");
  // Leaving the name field trims the text in place and stores the variable number, here 2.
  EXPECT_EQ(data::leaveSelectionField(*f.st, o, 21, false), "");
  EXPECT_EQ(o.cond1VarName.str(), "LIMIT");
  EXPECT_EQ(o.cond1Variable, 2);
  o.cond2VarName.set("NOSUCH");
  EXPECT_EQ(data::leaveSelectionField(*f.st, o, 25, false), "Illegal variable name");
  EXPECT_EQ(o.cond2Variable, 0);
  // With the last argument true, the same unknown name gives no message. A blank name then
  // resolves to -1.
  EXPECT_EQ(data::leaveSelectionField(*f.st, o, 25, true), "");
  o.cond2VarName.set("   ");
  EXPECT_EQ(data::leaveSelectionField(*f.st, o, 25, false), "");
  EXPECT_EQ(o.cond2Variable, -1);

  struct Value {
    const char* text;
    int16_t valueVariable;
    double constant;
    const char* message;
  } values[] = {
      {" 30 ", -1, 30.0, ""},
      {"-1.5E2", -1, -150.0, ""},
      {"SCORE", 3, 0.0, ""},
      {"", -1, 0.0, ""},
      {"INF", 0, 0.0, "Illegal variable name or illegal value"},
      {"3A", 0, 0.0, "Illegal variable name or illegal value"},
      {"1E", 0, 0.0, "Illegal variable name or illegal value"},
  };
  for (const Value& v : values) {
    // The constant is set to 77 before each text so the check shows it is rewritten: to the parsed
    // number, or to 0 when the text names a variable, is empty or is refused (INF, 3A, 1E). The
    // value variable is 0 only for refusals.
    f.st->run.cond2Constant = 77;
    o.cond2Value.set(v.text);
    EXPECT_EQ(data::leaveSelectionField(*f.st, o, 27, false), v.message) << v.text;
    EXPECT_EQ(o.cond2ValueVariable, v.valueVariable) << v.text;
    EXPECT_EQ(f.st->run.cond2Constant, v.constant) << v.text;
  }
  o.cond2Value.set("3A");
  EXPECT_EQ(data::leaveSelectionField(*f.st, o, 27, true), "");
  // Field 22 returns no message even with the refused 3A still in the value text.
  EXPECT_EQ(data::leaveSelectionField(*f.st, o, 22, false), "");
}

TEST(CaseSelection, ConstantsFollowTheOptionTextsWhenTheDialogIsLeft) {
  // A value field edited and then the dialog left with Esc: the constant goes back
  // to the text still in the options.
  SelectionFixture f({});
  f.st->options.cond1Value.set("30");
  f.st->options.cond2Value.set("AGE");
  f.st->run.cond1Constant = 55;
  f.st->run.cond2Constant = 66;
  // resolveSelection recomputes both constants from the option texts: 30 from "30", and 0 because
  // "AGE" names a variable.
  data::resolveSelection(*f.st);
  EXPECT_EQ(f.st->run.cond1Constant, 30.0);
  EXPECT_EQ(f.st->run.cond2Constant, 0.0);
}

}  // namespace
