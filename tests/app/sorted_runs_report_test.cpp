// The rank tests read pairs beyond the memory budget back from sorted runs on
// disk: their reports are those of the pairs held in memory, byte for byte,
// and no run file outlives the pair, whether it ends, is interrupted or fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
  size_t leftOver = 0;  // run files after the runner
};

// Every code of X has the same values of Y (0, 1, 2, case after case), so the
// median test's groups all have the same count above the median and its print
// order is the order the codes first come among the tied values. Whole
// periods of 15 cases are missing or left out by Z > 0, keeping that so.
std::string balancedFile(int cases) {
  std::string t = "X,Y,Z\n";
  for (int i = 0; i < cases; ++i) {
    const int period = i / 15;
    const std::string y = period % 7 == 3 ? "" : std::to_string(i % 3);
    t += std::to_string(i / 3 % 5 + 1) + "," + y + "," + std::to_string(period % 4) + "\n";
  }
  return t;
}

using OptionChange = std::function<void(core::OptionSet&)>;

// The command's report of (Y by X) under the selection Z > 0, with runs of at
// most runLimit pairs (0: all in memory).
RankRun rankReport(int command, const std::string& data, int32_t runLimit, bool escape = false,
                   const OptionChange& change = {}) {
  data_testing::DataFixture f;
  EscapeWhenArmed terminal;
  screen::initScreen(f.st->screen, &terminal, false);
  f.write("r.csv", data);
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
  o.mosesGroup1 = 2;
  o.mosesGroup2 = 3;
  o.medianGroup1 = 1;
  o.medianGroup2 = 9;
  if (change) change(o);
  d.store.runLimit = runLimit;
  app::CommandSpec c = *app::findCommand(command);
  c.firstField = 0;
  RankRun r;
  app::runPairs(st, c, [&](core::ProgramState& s) {
    r.runs = s.data.store.runFiles.size();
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
      {505, 150, "After removing 1 Outlier(s)"},
      {505, 4000, "After removing 33 Outlier(s)"},  // 5 % of 672 controls
      {507, 150, "Gt Median"},  // codes 1 and 9
      {507, 4000, "Gt Median"},
  };
  for (const Case& c : cases) {
    const RankRun memory = rankReport(c.command, rankFile(c.cases), 0);
    const RankRun disk = rankReport(c.command, rankFile(c.cases), 7);
    EXPECT_EQ(memory.runs, 0u);
    if (c.command == 507)  // the pairs as collected, in one file
      EXPECT_EQ(disk.runs, 1u);
    else
      EXPECT_GT(disk.runs, size_t(c.cases / 20)) << c.command << " " << c.cases;
    EXPECT_NE(memory.report.find(c.shows), std::string::npos) << memory.report;
    EXPECT_EQ(disk.report, memory.report) << c.command << " " << c.cases;
    EXPECT_EQ(disk.leftOver, 0u);
  }
  // The small Mann-Whitney is counted exactly, in memory and on disk alike.
  EXPECT_EQ(rankReport(501, rankFile(150), 7).report.find("Too many cases"), std::string::npos);
}

// The median test's groups come in the order the in-memory sort leaves among
// tied values, on disk as well: through the whole range of codes, in pages of
// one entry and of several, and with two codes only.
TEST(SortedRunsReport, MedianTestGroupsComeInTheOrderOfMemory) {
  const OptionChange extended = [](core::OptionSet& o) {
    o.medianGroup1 = 1;
    o.medianGroup2 = 5;
    o.medianExtended = 1;
  };
  const OptionChange twoCodes = [](core::OptionSet& o) {
    o.medianGroup1 = 2;
    o.medianGroup2 = 4;
  };
  for (int cases : {300, 3000})
    for (const OptionChange& change : {extended, twoCodes}) {
      const std::string data = balancedFile(cases);
      const RankRun memory = rankReport(507, data, 0, false, change);
      ASSERT_NE(memory.report.find("Gt Median"), std::string::npos) << memory.report;
      for (int32_t runLimit : {7, 40}) {
        const RankRun disk = rankReport(507, data, runLimit, false, change);
        EXPECT_GT(disk.runs, 0u);
        EXPECT_EQ(disk.report, memory.report) << cases << " " << runLimit;
        EXPECT_EQ(disk.leftOver, 0u);
      }
    }
}

// At most 250 groups, on disk as in memory: the 251st code stops the test.
TEST(SortedRunsReport, MedianTestGroupLimitOnDisk) {
  const OptionChange everyCode = [](core::OptionSet& o) {
    o.medianGroup1 = 1;
    o.medianGroup2 = 300;
    o.medianExtended = 1;
  };
  for (int codes : {250, 251}) {
    std::string data = "X,Y,Z\n";
    for (int i = 0; i < 3 * codes; ++i)
      data += std::to_string(i % codes + 1) + "," + std::to_string(i % 7) + ",1\n";
    const RankRun memory = rankReport(507, data, 0, false, everyCode);
    const RankRun disk = rankReport(507, data, 40, false, everyCode);
    EXPECT_EQ(disk.runs, 1u);
    EXPECT_EQ(disk.report, memory.report);
    EXPECT_EQ(memory.report.find("Gt Median") != std::string::npos, codes == 250) << memory.report;
    EXPECT_EQ(memory.report.find("to many values") != std::string::npos, codes == 251);
  }
}

TEST(SortedRunsReport, EscapeWhileMergingEndsThePairAndRemovesTheRuns) {
  for (int command : {501, 502, 505, 506, 507}) {
    const RankRun r = rankReport(command, rankFile(150), 7, true);
    EXPECT_GT(r.runs, 0u);
    EXPECT_NE(r.report.find("\r\n\r\n*** User interrupted ***\r\n"), std::string::npos) << r.report;
    EXPECT_EQ(r.report.find("Mean Rank"), std::string::npos);
    EXPECT_EQ(r.report.find("Span of Control Group"), std::string::npos);
    EXPECT_EQ(r.report.find("Gt Median"), std::string::npos);
    EXPECT_EQ(r.leftOver, 0u);
  }
}

}  // namespace
