/*
 * Tests app::runPairs, which walks each X-Y pair of the chosen lists. For each pair it writes a
 * heading, collects cases within the memory budget, calls the given procedure and closes with a
 * dashed line. RunnerFixture builds an AnalysisFixture of five variables with lists already
 * chosen, and report() returns what was written. The procedure sees the current pair through
 * st.run. Interruption, string admission, memory shortage and a cancelled dialog each end or skip
 * a pair before the procedure is reached.
 */
#include "app/runner.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../support/analysis_fixture.h"
#include "report/report_writer.h"

namespace {

using testing_support::AnalysisFixture;

// X list (A1, A2), Y list (B1, B2, B3); no cases.
struct RunnerFixture : AnalysisFixture {
  // The keys feed the fixture's key script, which the interrupt and dialog tests fill.
  explicit RunnerFixture(const std::string& keys = "")
      : AnalysisFixture({"A1", "A2", "B1", "B2", "B3"}, keys) {
    // List entries are 1-based variable indexes: 1 is A1 and 3 is B1.
    lists({1, 2}, {3, 4, 5});
    // Command 501 admits no string variables, unlike 303.
    st->commandCode = 501;
  }
};

// Every pair's report ends with this line.
const std::string dashes = "----------\r\n";

// A pair command without a dialog, with the title and joiner given.
app::CommandSpec pairCommand(const char* title, const char* joiner) {
  // The trailing nullptrs leave the command without a dialog, so runPairs goes straight to the
  // pairs.
  return {0, "test", app::CommandKind::PairRunner, 2, 0, 0, false, title, joiner, nullptr, nullptr};
}

TEST(Runner, WalksThePairsXOuterYInner) {
  RunnerFixture f;
  std::vector<std::pair<int, int>> seen;
  app::runPairs(*f.st, pairCommand("TEST", "WITH "), [&](core::ProgramState& st) {
    seen.emplace_back(st.run.pairX, st.run.pairY);
    report::writeReportLine(st, "P");
  });
  // X is the outer loop and Y the inner; both are 1-based positions in their lists.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
  std::string expected;
  for (const char* x : {"A1", "A2"})
    for (const char* y : {"B1", "B2", "B3"})
      expected += std::string("TEST:  ") + y + " WITH  " + x + "\r\nP\r\n" + dashes;
  EXPECT_EQ(f.report(), expected);
}

TEST(Runner, EscapeInTheFirstPairEndsTheRun) {
  // Escape while the first pair's cases are read: the runner reports it.
  RunnerFixture f("<Interrupt>");
  // The counter is shared with the second half, so its final value of 1 counts only g's call.
  int calls = 0;
  app::runPairs(*f.st, pairCommand("TEST", "WITH "), [&](core::ProgramState&) { ++calls; });
  EXPECT_EQ(calls, 0);
  // An interrupt while cases are read means the procedure is never called: the runner writes a
  // blank line, the message and the dashes.
  EXPECT_EQ(f.report(), "TEST:  B1 WITH  A1\r\n\r\n*** User interrupted ***\r\n" + dashes);

  // Escape seen by the procedure itself: its own message ends the pair's report.
  RunnerFixture g;
  app::runPairs(*g.st, pairCommand("TEST", "WITH "), [&](core::ProgramState& st) {
    ++calls;
    // Setting abortFlag stops the walk after this pair, so only one heading is written.
    st.abortFlag = true;
    report::writeReportLine(st, "\r\n*** User interrupted ***");
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(g.report(), "TEST:  B1 WITH  A1\r\n\r\n*** User interrupted ***\r\n" + dashes);
}

TEST(Runner, StringVariablesOnlyInCrosstabAndNeverMemos) {
  struct Case {
    int command;
    uint8_t typeA1;
    bool analysed;  // the first pair (A1, B1)
  } cases[] = {
      {303, core::TypeString, true},
      {303, core::TypeMemo, false},
      {501, core::TypeString, false},
      {501, core::TypeNumber, true},
  };
  for (const Case& c : cases) {
    RunnerFixture f;
    f.lists({1}, {3});
    f.st->commandCode = int16_t(c.command);
    // variables[1] is A1, the X of the only pair.
    f.st->data.dict.variables[1].type = c.typeA1;
    bool called = false;
    app::CommandSpec command = pairCommand("T", "BY ");
    // Taking stringsAdmitted from the real command table makes each case test that table as well.
    command.stringsAdmitted = app::findCommand(c.command)->stringsAdmitted;
    app::runPairs(*f.st, command, [&](core::ProgramState&) { called = true; });
    EXPECT_EQ(called, c.analysed) << c.command << " " << int(c.typeA1);
  }
}

TEST(Runner, MemoryShortWhileCollectingIsReported) {
  RunnerFixture f;
  f.lists({1}, {3});
  // A budget only 1000 bytes above current use fails the first allocation for values.
  f.st->memory.budget = f.st->memory.used + 1000;  // not even the first chunk of values
  // No procedure is given; the memory message is written by runPairs itself.
  app::runPairs(*f.st, pairCommand("T", "BY "), nullptr);
  EXPECT_EQ(f.report(), "T:  B1 BY  A1\r\n\r\n*** Ordinex cannot calculate this statistics\r\n"
                        "    because there is not enough computer memory available ***\r\n" +
                            dashes);
}

TEST(Runner, SelectionHeaderFollowsTheHeadingOfAnAnalysedPair) {
  RunnerFixture f;
  f.lists({1}, {3});
  auto& o = f.st->options;
  f.st->run.selectionOn = 1;
  o.cond1Variable = 1;
  o.cond1VarName.set("A1");
  o.cond1Operator.set("=");
  o.cond1Value.set("2");
  // A value of -1 leaves the second condition off, so the header shows one condition.
  o.cond2Variable = -1;
  app::runPairs(*f.st, pairCommand("T", "BY "), nullptr);
  EXPECT_EQ(f.report(), "T:  B1 BY  A1\r\n\r\n  SELECTION: A1 = 2\r\n" + dashes);
}

TEST(Runner, HeadingWithALabelTakesTwoLines) {
  RunnerFixture f;
  f.st->data.dict.labels[3] = "Body weight";
  // The Y index comes first. A labelled Y takes two lines, with the label beside the padded name
  // and the BY line below; an unlabelled Y takes one line.
  data::writePairHeading(*f.st, 3, 1, "BY ");  // Y B1 has a label, X A1 none
  data::writePairHeading(*f.st, 4, 2, "BY ");
  EXPECT_EQ(f.report(),
            "\r\n\r\n      B1        Body weight\r\n"
            "   BY A1        \r\n"
            ":  B2 BY  A2\r\n");
}

TEST(Runner, ProcedureGetsThePairsCollectedAndTheirMemoryIsGivenBack) {
  RunnerFixture f;
  // In keyboard mode, cases come from data.keyboard.rows instead of a data set.
  f.st->keyboardMode = true;
  f.lists({core::keyboardVar1}, {core::keyboardVar2});
  auto& rows = f.st->data.keyboard.rows;
  rows[1] = {1, 10};
  // Row 2 has a missing second value, so only rows 1 and 3 make pairs, giving a count of 2.
  rows[2] = {2, core::systemMissing};
  rows[3] = {3, 30};
  size_t usedBefore = f.st->memory.used;
  int32_t pairs = -1;
  size_t usedDuring = 0;
  app::runPairs(*f.st, pairCommand("T", "BY "), [&](core::ProgramState& st) {
    pairs = st.data.store.pairCount();
    usedDuring = st.memory.used;
  });
  EXPECT_EQ(pairs, 2);
  EXPECT_GT(usedDuring, usedBefore);
  // Use rises while the procedure runs and returns to its earlier value afterwards, so the
  // collected pairs' memory is given back.
  EXPECT_EQ(f.st->memory.used, usedBefore);
  EXPECT_EQ(f.report(), "T:  KEYBRD2 BY  KEYBRD1\r\n" + dashes);
}

TEST(Runner, DialogLeftWithEscapeRunsNothing) {
  // Escape leaves command 501's dialog, which sets dialogCancelled before any heading is written.
  RunnerFixture f("<Esc>");
  bool called = false;
  app::runPairs(*f.st, *app::findCommand(501), [&](core::ProgramState&) { called = true; });
  EXPECT_TRUE(f.st->dialogCancelled);
  EXPECT_FALSE(called);
  EXPECT_EQ(f.report(), "");
}

}  // namespace
