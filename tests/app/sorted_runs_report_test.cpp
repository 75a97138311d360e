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
#include "procedures/association_matrix.h"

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

void selectZAboveZero(core::ProgramState& st) {
  auto& o = st.options;
  st.run.selectionOn = 1;
  o.cond1Variable = o.cond2Variable = -1;
  o.cond1ValueVariable = o.cond2ValueVariable = -1;
  o.cond1VarName.set("Z");
  o.cond1Operator.set(">");
  o.cond1Value.set("0");
  EXPECT_EQ(data::leaveSelectionField(st, o, 21, false), "");
  EXPECT_EQ(data::leaveSelectionField(st, o, 23, false), "");
}

// A data file opened with the selection Z > 0, runs of at most runLimit
// pairs (0: all in memory) and the given variables in the X and Y lists.
struct ReportFixture : data_testing::DataFixture {
  EscapeWhenArmed terminal;
  ReportFixture(const std::string& data, int32_t runLimit, std::initializer_list<int> xs,
                std::initializer_list<int> ys) {
    screen::initScreen(st->screen, &terminal, false);
    write("r.csv", data);
    EXPECT_TRUE(open("r.csv"));
    auto& d = st->data;
    d.xList.count = int(xs.size());
    d.yList.count = int(ys.size());
    std::copy(xs.begin(), xs.end(), d.xList.vars.begin() + 1);
    std::copy(ys.begin(), ys.end(), d.yList.vars.begin() + 1);
    selectZAboveZero(*st);
    d.store.runLimit = runLimit;
  }
  RankRun result(RankRun r) {
    r.report = report();
    r.leftOver = runFilesIn(dir);
    return r;
  }
};

// The command's report of (Y by X).
RankRun rankReport(int command, const std::string& data, int32_t runLimit, bool escape = false,
                   const OptionChange& change = {}) {
  ReportFixture f(data, runLimit, {1}, {2});
  auto& st = *f.st;
  auto& o = st.options;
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
  app::CommandSpec c = *app::findCommand(command);
  c.firstField = 0;
  RankRun r;
  app::runPairs(st, c, [&](core::ProgramState& s) {
    r.runs = s.data.store.runFiles.size();
    r.pairs = s.data.store.onDisk() ? s.data.store.runEntries : s.data.store.pairCount();
    f.terminal.armed = escape;
    c.run(s);
  });
  return f.result(r);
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
    if (c.command == 507)  // the pairs as collected, in one file
      EXPECT_EQ(disk.runs, 1u);
    else
      EXPECT_GE(disk.runs, size_t(pairs / 7)) << c.command << " " << c.cases;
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

// A: up to aValues values, B: 23 values with every 11th missing, W: 5 values;
// Z > 0 leaves out a seventh of the cases.
std::string matrixFile(int cases, int aValues = 401) {
  std::string t = "A,B,W,Z\n";
  for (int i = 1; i <= cases; ++i) {
    const std::string b = i % 11 == 0 ? "" : std::to_string(i * 7 % 23);
    t += std::to_string(i * 37 % aValues) + "," + b + "," + std::to_string(i % 5) + "," +
         std::to_string(i % 7) + "\n";
  }
  return t;
}

// The association matrix of rows A, W by columns B, A, with pieces and runs
// of at most runLimit pairs (0: all in memory).
RankRun matrixReport(int code, bool exact, int cases, int32_t runLimit, bool escape = false,
                     int aValues = 401) {
  ReportFixture f(matrixFile(cases, aValues), runLimit, {1, 3}, {2, 1});
  auto& o = f.st->options;
  o.nparMatrixEstimator = int16_t(code);
  o.nparMatrixExactProb = exact;
  o.twoTailed = 1;
  f.terminal.armed = escape;
  procedures::runAssociationMatrix(*f.st);
  return f.result({});
}

// Beyond the budget the concordance coefficients count the pairs from runs on
// disk, whether a variable has more than 250 values or not (W by B is counted
// from a table in memory), and the correlations rank and sum them there: the
// report is that of memory.
TEST(SortedRunsReport, AssociationMatrixCountsOnDiskAsInMemory) {
  for (int code = 1; code <= 9; ++code)
    for (int cases : {600, 3000}) {
      const bool exact = code % 2 == 1;
      const RankRun memory = matrixReport(code, exact, cases, 0);
      ASSERT_NE(memory.report.find("ASSOCIATION MATRIX"), std::string::npos);
      for (int32_t runLimit : {7, 100}) {
        const RankRun disk = matrixReport(code, exact, cases, runLimit);
        EXPECT_EQ(disk.report, memory.report) << code << " " << cases << " " << runLimit;
        EXPECT_EQ(disk.leftOver, 0u);
      }
    }
  // Memory counts from a table below 250 values of a variable and from the
  // pairs from 250 on; disk counts alike on either side.
  for (int aValues : {249, 250}) {
    const RankRun memory = matrixReport(2, true, 1000, 0, false, aValues);
    EXPECT_EQ(matrixReport(2, true, 1000, 7, false, aValues).report, memory.report) << aValues;
  }
  // Escape stops the matrix before its footer and leaves no run behind.
  const RankRun stopped = matrixReport(2, true, 600, 7, true);
  EXPECT_NE(stopped.report.find("ASSOCIATION MATRIX"), std::string::npos);
  EXPECT_EQ(stopped.report.find("(Coefficient / (Case) / Probability"), std::string::npos);
  EXPECT_NE(matrixReport(2, true, 600, 7).report.find("(Coefficient / (Case) / Probability"),
            std::string::npos);
  EXPECT_EQ(stopped.leftOver, 0u);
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
