/*
 * Tests the checks a procedure makes before and while it computes: whether a pair of variable
 * types is usable, what the abort and out-of-memory flags report, the group-count and
 * computability messages, the selection header and the memory budget. Each test builds an
 * AnalysisFixture over named variables, sets flags and options on its program state, calls one
 * data:: check and compares both the returned value and the text the fixture's report has
 * gathered.
 */
#include "data/analysis_checks.h"

#include <gtest/gtest.h>

#include "../support/analysis_fixture.h"
#include "data/memory.h"

namespace {

using testing_support::AnalysisFixture;

// Every refusal starts with this prefix and then adds its reason, closed by "***" and CRLF.
const std::string cannot = "\r\n*** Ordinex cannot calculate this statistics\r\n    because ";

TEST(AnalysisChecks, PairTypesAndTheirMessages) {
  struct Case {
    uint8_t typeX, typeY;
    bool stringsAllowed;
    const char* message;  // nullptr: the pair is usable
  } cases[] = {
      {core::TypeNumber, core::TypeLogical, false, nullptr},
      {core::TypeString, core::TypeNumber, false, "one variable is a string variable ***"},
      {core::TypeNumber, core::TypeDate, false, "one variable is a string variable ***"},
      {core::TypeString, core::TypeMemo, false, "one variable is a memo field ***"},
      {core::TypeString, core::TypeDate, true, nullptr},
      {core::TypeMemo, core::TypeNumber, true, "one variable is a memo field ***"},
  };
  for (const Case& c : cases) {
    AnalysisFixture f({"A", "B"});
    f.lists({1}, {2});
    f.st->data.dict.variables[1].type = c.typeX;
    f.st->data.dict.variables[2].type = c.typeY;
    f.st->stringVariablesAllowed = c.stringsAllowed;
    // Both checks are called, yet the expected report holds the message only once. A date counts
    // as a string unless strings are allowed, and a memo is refused even when they are.
    EXPECT_EQ(data::variablesUsable(*f.st, 1, 1), c.message == nullptr);
    EXPECT_EQ(data::checkPair(*f.st, 1, 1), c.message == nullptr);
    EXPECT_EQ(f.report(), c.message ? cannot + c.message + "\r\n" : "")
        << int(c.typeX) << " " << int(c.typeY);
  }
}

TEST(AnalysisChecks, AbortedPairSaysWhy) {
  AnalysisFixture f({"A", "B"});
  f.lists({1}, {2});
  // With only the abort flag set, the interruption line is written. Once the out-of-memory flag is
  // also set, the memory reason is written instead.
  f.st->abortFlag = true;
  EXPECT_FALSE(data::checkPair(*f.st, 1, 1));
  f.st->outOfMemoryFlag = true;
  EXPECT_FALSE(data::checkPair(*f.st, 1, 1));
  EXPECT_EQ(f.report(), "\r\n*** User interrupted ***\r\n" + cannot +
                            "there is not enough computer memory available ***\r\n");
}

TEST(AnalysisChecks, ComputableAndGroups) {
  struct Case {
    int16_t groups;
    bool tooMany;
    double x;
    std::string report;  // empty: the statistic may be shown
  } cases[] = {
      {2, false, 1.5, ""},
      {2, false, core::blankValue, "\r\n*** Unable to calculate this statistic ***\r\n"},
      {1, true, core::blankValue, cannot + "there is fewer than two groups ***\r\n"},
      {3, true, 0.0, cannot + "there is to many values in one variable ***\r\n"},
  };
  // Two groups with a defined value pass. A blank value gives "Unable". A single group is refused
  // even when tooMany is set, while three groups with tooMany give the too-many-values reason.
  for (const Case& c : cases) {
    AnalysisFixture f({"A"});
    EXPECT_EQ(data::checkGroups(*f.st, c.groups, c.tooMany, c.x), c.report.empty());
    EXPECT_EQ(f.report(), c.report);
  }
  AnalysisFixture f({"A"});
  // systemMissing passes checkComputable without a message.
  EXPECT_TRUE(data::checkComputable(*f.st, core::systemMissing));
  EXPECT_EQ(f.report(), "");
}

TEST(AnalysisChecks, SelectionHeader) {
  AnalysisFixture f({"AGE", "SCORE"});
  auto& o = f.st->options;
  o.cond1Variable = 1;
  o.cond1VarName.set("AGE");
  o.cond1Operator.set(">=");
  o.cond1Value.set("30");
  o.cond2Variable = 2;
  o.cond2VarName.set("SCORE");
  o.cond2Operator.set("<");
  o.cond2Value.set("5");
  o.condJoin = 1;
  data::writeSelectionHeader(*f.st);  // switch off: nothing
  f.st->run.selectionOn = 1;
  data::writeSelectionHeader(*f.st);
  f.st->keyboardMode = true;
  data::writeSelectionHeader(*f.st);
  f.st->keyboardMode = false;
  o.condJoin = 0;
  o.cond2Variable = 0;  // a second condition of no variable is not shown
  data::writeSelectionHeader(*f.st);
  o.cond1Variable = -1;
  data::writeSelectionHeader(*f.st);
  EXPECT_EQ(f.report(),
            "\r\n  SELECTION: AGE >= 30 OR   SCORE < 5\r\n"
            "\r\n  SELECTION: AGE >= 30\r\n");
}

TEST(AnalysisChecks, MemoryBudgetKeepsTheReserveAndIsReleasedAtTheMark) {
  AnalysisFixture f({"A"});
  int redraws = 0;
  f.st->run.showFreeMemory = [&](core::ProgramState&) { ++redraws; };
  f.st->memory.used = 5000;
  f.st->memory.mark = data::takeHeapMark(*f.st);
  // The budget leaves 100 bytes above the reserve. Requests of 60 and 40 fit, each redrawing the
  // free-memory display, and bring used to 5100. A further byte is refused, sets both flags and
  // charges nothing. Release then returns used to the mark, 5000.
  f.st->memory.budget = 5000 + data::memoryReserve + 100;
  EXPECT_TRUE(data::memoryAvailable(*f.st, 60));
  EXPECT_TRUE(data::memoryAvailable(*f.st, 40));
  EXPECT_EQ(redraws, 2);
  EXPECT_FALSE(f.st->abortFlag);
  EXPECT_FALSE(data::memoryAvailable(*f.st, 1));
  EXPECT_TRUE(f.st->abortFlag && f.st->outOfMemoryFlag);
  EXPECT_EQ(f.st->memory.used, 5100u);
  data::releaseProcedureMemory(*f.st);
  EXPECT_EQ(f.st->memory.used, 5000u);
}

}  // namespace
