// The rank tests read pairs beyond the memory budget back from sorted runs on
// disk: their reports are those of the pairs held in memory, byte for byte,
// and no run file outlives the pair, whether it ends, is interrupted or fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../data/data_fixture.h"
#include "app/command_table.h"
#include "app/runner.h"
#include "data/case_selection.h"

namespace {

// Escape arrives at the first poll once armed, e.g. while the runs are merged.
class EscapeWhenArmed : public platform::ScriptTerminal {
 public:
  EscapeWhenArmed() : ScriptTerminal({}, "") {}
  bool armed = false;
  bool keyPressed() override { return armed; }
  platform::RawKey readInterrupt() override {
    armed = false;
    return platform::RawKey{27, 1, false};
  }
};

// X: codes 1 to 4 and 9; Y: values with many ties, every 11th case missing;
// Z: 0 to 4, the selection Z > 0 leaves out a fifth of the cases.
std::string rankFile(int cases) {
  std::string t = "X,Y,Z\n";
  for (int i = 1; i <= cases; ++i) {
    const int x = i % 13 == 0 ? 9 : i % 4 + 1;
    const std::string y = i % 11 == 0 ? "" : std::to_string(i * 37 % 23);
    t += std::to_string(x) + "," + y + "," + std::to_string(i % 5) + "\n";
  }
  return t;
}

size_t runFilesIn(const std::string& dir) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    n += e.path().filename().string().rfind("ORDINEX-RUN", 0) == 0;
  return n;
}

struct RankRun {
  std::string report;
  size_t runs = 0;      // run files the procedure found
  int64_t pairs = 0;    // pairs collected, in memory or in the runs
  size_t leftOver = 0;  // run files after the runner
};

// The command's report of (Y by X) under the selection Z > 0, with runs of at
// most runLimit pairs (0: all in memory).
RankRun rankReport(int command, int cases, int32_t runLimit, bool escape = false) {
  data_testing::DataFixture f;
  EscapeWhenArmed terminal;
  screen::initScreen(f.st->screen, &terminal, false);
  f.write("r.csv", rankFile(cases));
  EXPECT_TRUE(f.open("r.csv"));
  auto& st = *f.st;
  auto& d = st.data;
  d.xList.count = d.yList.count = 1;
  d.xList.vars[1] = 1;
  d.yList.vars[1] = 2;
  auto& o = st.options;
  st.run.selectionOn = 1;
  o.cond1Variable = o.cond2Variable = -1;
  o.cond1ValueVariable = o.cond2ValueVariable = -1;
  o.cond1VarName.set("Z");
  o.cond1Operator.set(">");
  o.cond1Value.set("0");
  EXPECT_EQ(data::leaveSelectionField(st, o, 21, false), "");
  EXPECT_EQ(data::leaveSelectionField(st, o, 23, false), "");
  o.mwGroup1 = 1;
  o.mwGroup2 = 2;
  o.mwTwoTailed = 1;
  o.kwRangeLow = 1;
  o.kwRangeHigh = 4;
  d.store.runLimit = runLimit;
  app::CommandSpec c = *app::findCommand(command);
  c.firstField = 0;
  RankRun r;
  app::runPairs(st, c, [&](core::ProgramState& s) {
    r.runs = s.data.store.runFiles.size();
    r.pairs = s.data.store.onDisk() ? s.data.store.runEntries : s.data.store.pairCount();
    terminal.armed = escape;
    c.run(s);
  });
  r.report = f.report();
  r.leftOver = runFilesIn(f.dir);
  return r;
}

TEST(SortedRunsReport, RankTestsReadTheRunsAsTheyReadMemory) {
  struct Case {
    int command;
    int cases;
    const char* shows;  // a line only this case's report has
  } cases[] = {
      {501, 150, "2-tailed P"},  // groups of about 30: the exact probability
      {501, 4000, "Too many cases to count"},
      {506, 150, "Corrected for Ties"},
      {506, 4000, "Corrected for Ties"},
      {502, 150, "Ties  (Y Eq X)"},  // X - Y is 0 in some cases
      {502, 4000, "Ties  (Y Eq X)"},
  };
  for (const Case& c : cases) {
    const RankRun memory = rankReport(c.command, c.cases, 0);
    const RankRun disk = rankReport(c.command, c.cases, 7);
    // The pairs of rankFile under Z > 0 with Y present; Mann-Whitney collects
    // only its groups 1 and 2, Kruskal-Wallis only its range 1 to 4.
    int64_t pairs = 0;
    for (int i = 1; i <= c.cases; ++i) {
      const int x = i % 13 == 0 ? 9 : i % 4 + 1;
      const bool kept = c.command == 501 ? x <= 2 : c.command == 506 ? x <= 4 : true;
      pairs += i % 11 != 0 && i % 5 > 0 && kept;
    }
    EXPECT_EQ(memory.runs, 0u);
    EXPECT_EQ(memory.pairs, pairs) << c.command << " " << c.cases;
    EXPECT_EQ(disk.pairs, pairs) << c.command << " " << c.cases;
    EXPECT_GE(disk.runs, size_t(pairs / 7)) << c.command << " " << c.cases;
    EXPECT_NE(memory.report.find(c.shows), std::string::npos) << memory.report;
    EXPECT_EQ(disk.report, memory.report) << c.command << " " << c.cases;
    EXPECT_EQ(disk.leftOver, 0u);
  }
  // The small Mann-Whitney is counted exactly, in memory and on disk alike.
  EXPECT_EQ(rankReport(501, 150, 7).report.find("Too many cases"), std::string::npos);
}

TEST(SortedRunsReport, EscapeWhileMergingEndsThePairAndRemovesTheRuns) {
  for (int command : {501, 502, 506}) {
    const RankRun r = rankReport(command, 150, 7, true);
    EXPECT_GT(r.runs, 0u);
    EXPECT_NE(r.report.find("\r\n\r\n*** User interrupted ***\r\n"), std::string::npos) << r.report;
    EXPECT_EQ(r.report.find("Mean Rank"), std::string::npos);
    EXPECT_EQ(r.leftOver, 0u);
  }
}

}  // namespace
