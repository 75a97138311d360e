// The command table and the dispatch that reads it.
#include "app/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../support/analysis_fixture.h"
#include "app/program.h"

namespace {

// Codes below 300 need no variable list; 301, 302 and 601 one; every other
// procedure from 303 up both. Pair-runner rows carry their report title.
TEST(CommandTable, PreconditionsAndTitlesFollowTheCodes) {
  std::set<int> codes;
  for (const app::CommandSpec& c : app::commandTable()) {
    EXPECT_TRUE(codes.insert(c.code).second) << "code twice: " << c.code;
    const int want = c.code < 300 ? 0 : (c.code == 301 || c.code == 302 || c.code == 601) ? 1 : 2;
    EXPECT_EQ(c.listsNeeded, want) << c.code;
    EXPECT_EQ(c.kind == app::CommandKind::Action, c.code < 300) << c.code;
    if (c.kind == app::CommandKind::PairRunner) {
      const core::OptionSet options{};
      EXPECT_NE(std::string(c.titleOf ? c.titleOf(options) : c.title), "") << c.code;
    }
    EXPECT_LE(c.firstField, c.lastField) << c.code;
  }
  EXPECT_EQ(app::findCommand(300), nullptr);
  EXPECT_EQ(app::findCommand(605), nullptr);
}

// A procedure that is not part of the program yet says so in the error window,
// opens no dialog and writes nothing to the report.
TEST(CommandTable, ProcedureNotBuiltYetSaysSo) {
  for (const app::CommandSpec& c : app::commandTable()) {
    if (app::isAvailable(c)) continue;
    testing_support::AnalysisFixture f({"A", "B"}, "<Esc>");
    f.lists({1}, {2});
    app::runCommand(*f.st, core::CommandCode(c.code));
    ASSERT_EQ(f.terminal.screens.size(), 1u) << c.code;
    std::string screen;
    for (const std::string& row : f.terminal.screens[0]) screen += row + "\n";
    EXPECT_NE(screen.find("This procedure is not available yet"), std::string::npos)
        << c.code << "\n" << screen;
    EXPECT_EQ(f.report(), "") << c.code;
  }
  EXPECT_TRUE(app::isAvailable(*app::findCommand(301)));
  EXPECT_TRUE(app::isAvailable(*app::findCommand(102)));  // a dialog and nothing after it
  EXPECT_TRUE(app::isAvailable(*app::findCommand(105)));
}

}  // namespace
