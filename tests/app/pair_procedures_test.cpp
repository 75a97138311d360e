// The pair procedures run by the pair runner over a small data set: the
// reports of Means, Oneway and the t-tests, and the same reports whether the
// pairs are read as the cases go by or collected first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/case_data.h"
#include "app/runner.h"
#include "data/pair_stream.h"
#include "data/value_store.h"

namespace {

using testing_support::text8;

// Runs a pair command as the main loop does, its options already set (no dialog).
void runCommand(core::ProgramState& st, int code,
                app::PairSource source = app::PairSource::Streamed) {
  app::CommandSpec command = *app::findCommand(code);
  command.firstField = command.lastField = 0;
  st.abortFlag = st.stringVariablesAllowed = false;
  if (command.beforeRun) command.beforeRun(st);
  app::runPairs(st, command, source);
}

struct MeansCaseRun : testing_support::CaseDataRun {
  std::string run(uint8_t asOneway) {
    fx->st->options.meansAsOneway = asOneway;
    fx->st->options.onewayRangeLow = 1;
    fx->st->options.onewayRangeHigh = 3;
    fx->st->options.onewayDescriptives = 1;
    fx->st->options.onewayConfidenceLevel = 95;
    fx->st->options.outputWidth = 10;
    runCommand(*fx->st, asOneway ? 401 : 304);
    return fx->report();
  }
};
struct MeansRun : ::testing::Test, MeansCaseRun {};

// A string grouping variable in Means: its groups show their characters, the
// numeric Y is summarised per group; Oneway refuses the string variable. The
// same variable in both lists (Y) is passed over silently.
// By hand: ANNA 2, 4 (mean 3, sd 1.41); BERT 6, 8, 10 (mean 8, sd 2);
// all 30/5 = 6, sd sqrt(40/4) = 3.1623. The mean and standard deviation take 4
// decimals, as in Oneway; the extremes keep the variable's 0.
TEST_F(MeansRun, StringGroupingVariable) {
  dataSet({{"NAME", core::TypeString, 0, 'x'}, {"SCORE", core::TypeNumber, 0, 'z'}},
          {{text8("BERT"), 6}, {text8("ANNA"), 2}, {text8("BERT"), 8}, {text8("ANNA"), 4},
           {text8("BERT"), 10}});
  const std::string means = run(0);
  EXPECT_NE(means.find("MEAN:  SCORE by  NAME"), std::string::npos) << means;
  EXPECT_NE(means.find("Entire Population" + std::string(12, ' ') +
                       "     6.0000     3.1623         2        10      5"),
            std::string::npos)
      << means;
  EXPECT_NE(means.find("NAME        ANNA" + std::string(13, ' ') +
                       "     3.0000     1.4142         2         4      2"),
            std::string::npos)
      << means;
  EXPECT_NE(means.find("NAME        BERT"), std::string::npos) << means;
  EXPECT_EQ(means.find("SCORE by  SCORE"), std::string::npos) << means;

  const std::string oneway = run(1).substr(means.size());
  EXPECT_NE(oneway.find("because one variable is a string variable ***"), std::string::npos)
      << oneway;
}

// Oneway: identical group means print only the message.
TEST_F(MeansRun, OnewayWithoutVariationBetweenGroups) {
  dataSet({{"G", core::TypeNumber, 0, 'x'}, {"Y", core::TypeNumber, 0, 'y'}},
          {{1, 1}, {1, 3}, {2, 0}, {2, 4}, {3, 2}, {3, 2}});
  const std::string r = run(1);
  EXPECT_NE(r.find("\r\n*** Unable to calculate this statistic ***\r\n"), std::string::npos) << r;
  EXPECT_EQ(r.find("Between Groups"), std::string::npos) << r;
}

// Groups 1 (1, 2, 3) and 2 (7): group 2 has one case, so no spread and no
// interval; group 1 has sd 1 and se 1/sqrt(3) (by hand).
TEST_F(MeansRun, OnewayGroupOfOneCase) {
  dataSet({{"G", core::TypeNumber, 0, 'x'}, {"Y", core::TypeNumber, 0, 'y'}},
          {{1, 1}, {1, 2}, {1, 3}, {2, 7}});
  const std::string r = run(1);
  EXPECT_NE(r.find("\r\n Grp 2         1      7.0000\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find(" Grp 1         3      2.0000      1.0000       .5774"), std::string::npos) << r;
}

// Means with one group: the "fewer than two groups" message, no table.
TEST_F(MeansRun, MeansWithOneGroup) {
  dataSet({{"G", core::TypeNumber, 0, 'x'}, {"Y", core::TypeNumber, 0, 'y'}},
          {{1, 1}, {1, 2}, {1, 3}});
  const std::string r = run(0);
  EXPECT_NE(r.find("because there is fewer than two groups ***"), std::string::npos) << r;
  EXPECT_EQ(r.find("Entire Population"), std::string::npos) << r;
}

struct TTestRun : ::testing::Test, testing_support::CaseDataRun {
  std::string run(uint8_t independent, uint8_t twoTailed) {
    auto& o = fx->st->options;
    o.ttestIndependent = independent;
    o.ttestGroup1 = 1;
    o.ttestGroup2 = 2;
    o.twoTailed = twoTailed;
    o.outputWidth = 10;
    o.extendedAscii = 1;
    const size_t before = fx->report().size();
    runCommand(*fx->st, 402);
    return fx->report().substr(before);
  }
  // The last line that holds a vertical bar: the value line of either design.
  static std::string valueLine(const std::string& r) {
    const size_t bar = r.rfind(char(0xB3));
    const size_t start = r.rfind('\n', bar) + 1;
    return r.substr(start, r.find('\r', bar) - start);
  }
};

// The one-tailed probabilities of t and r are doubled for two tails; the F
// probability is doubled in both settings. Independent case: groups (1,2,3)
// and (4,5,7); R 4.2.2 t.test(c(1,2,3), c(4,5,7), var.equal = TRUE): t -3.1623,
// p two-sided .03411; F = 2.333 with (2, 2) df, var.test p .6000.
TEST_F(TTestRun, TailsDoubleTheProbabilities) {
  dataSet({{"G", core::TypeNumber, 0, 'x'}, {"Y", core::TypeNumber, 0, 'y'}},
          {{1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {2, 7}});
  const std::string two = valueLine(run(1, 1)), one = valueLine(run(1, 0));
  EXPECT_NE(two.find("2.33  .600"), std::string::npos) << two;
  EXPECT_NE(one.find("2.33  .600"), std::string::npos) << one;
  EXPECT_NE(two.find("-3.16       4      .034"), std::string::npos) << two;
  EXPECT_NE(one.find("-3.16       4      .017"), std::string::npos) << one;
}

// A grouping value that matches no case: the message and nothing else.
TEST_F(TTestRun, EmptyGroup) {
  dataSet({{"G", core::TypeNumber, 0, 'x'}, {"Y", core::TypeNumber, 0, 'y'}},
          {{1, 1}, {1, 2}, {3, 4}, {3, 5}});
  const std::string r = run(1, 1);
  EXPECT_NE(r.find("\r\n*** Fewer than two non empty groups ***\r\n"), std::string::npos) << r;
  EXPECT_EQ(r.find("of Cases"), std::string::npos) << r;
}

// A group without variation: the group lines, then the message.
TEST_F(TTestRun, GroupWithoutVariance) {
  dataSet({{"G", core::TypeNumber, 0, 'x'}, {"Y", core::TypeNumber, 0, 'y'}},
          {{1, 1}, {1, 1}, {2, 4}, {2, 5}});
  const std::string r = run(1, 1);
  EXPECT_NE(r.find("G        = 1           2        1.000       .000      .000\r\n"),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("*** No variance for independent sample t-test ***"), std::string::npos) << r;
}

// Paired with a constant X: t, r and their probabilities print as blanks, the
// differences are still described. X (5,5,5), Y (1,2,6): differences 4, 3, -1,
// mean 2, sd sqrt(7) = 2.6458, se 1.5275 (by hand); 2 degrees of freedom.
TEST_F(TTestRun, PairedWithConstantVariable) {
  dataSet({{"A", core::TypeNumber, 0, 'x'}, {"B", core::TypeNumber, 0, 'y'}},
          {{5, 1}, {5, 2}, {5, 6}});
  const std::string line = valueLine(run(0, 1));
  const std::string bar(1, char(0xB3));
  EXPECT_EQ(line, "    2.0000    2.6458    1.5275   " + bar + std::string(14, ' ') + " " + bar +
                      std::string(8, ' ') + "       2" + std::string(10, ' '));
}

// The paired example with its correlation: X (1,2,3), Y (2,4,6) have r = 1, so
// the probability of r is 0; t -3.46 with 2 df, two-tailed p .074 (R 4.2.2
// t.test(c(1,2,3), c(2,4,6), paired = TRUE): p-value 0.07418).
TEST_F(TTestRun, PairedExample) {
  dataSet({{"A", core::TypeNumber, 0, 'x'}, {"B", core::TypeNumber, 0, 'y'}},
          {{1, 2}, {2, 4}, {3, 6}});
  const std::string line = valueLine(run(0, 1));
  const std::string bar(1, char(0xB3));
  EXPECT_EQ(line, "   -2.0000    1.0000     .5774   " + bar + " 1.000    .000 " + bar +
                      "   -3.46       2      .074");
}

}  // namespace

// Cases whose X lies outside the Range of X are counted in one line, also when
// what is left is too little for F; a range that holds every case says nothing.
// By hand from the data: X 0, 4 and 5 lie outside 1 to 3.
TEST(OnewayRange, SaysHowManyCasesTheRangeLeftOut) {
  const struct {
    std::vector<std::vector<double>> rows;
    const char* line;
  } cases[] = {
      {{{1, 1}, {1, 2}, {2, 5}, {2, 6}, {0, 9}, {4, 9}, {5, 9}},
       "\r\n 3 cases with X outside the range 1 to 3 left out\r\n"},
      {{{1, 1}, {4, 2}}, "\r\n 1 cases with X outside the range 1 to 3 left out\r\n"},
      {{{1, 1}, {1, 2}, {3, 5}, {3, 7}}, nullptr},
  };
  for (const auto& c : cases) {
    MeansCaseRun m;
    m.dataSet({{"G", core::TypeNumber, 0, 'x'}, {"Y", core::TypeNumber, 0, 'y'}}, c.rows);
    const std::string r = m.run(1);
    if (c.line) EXPECT_NE(r.find(c.line), std::string::npos) << r;
    else EXPECT_EQ(r.find("outside the range"), std::string::npos) << r;
  }
}

namespace {

// The options every pair command below prints its most with.
void fullReports(core::OptionSet& o) {
  o.outputWidth = 80;
  o.crosstabContents = 1;
  o.crosstabContentList.set("ALL");
  o.crosstabStatistics = 1;
  o.crosstabStatisticList.set("ALL");
  o.onewayRangeLow = 1;
  o.onewayRangeHigh = 3;
  o.onewayDescriptives = 1;
  o.onewayConfidenceLevel = 95;
  o.ttestGroup1 = 1;
  o.ttestGroup2 = 2;
  o.twoTailed = 1;
  o.regrTwoTailed = 1;
  o.regrConfidenceLevel = 95;
  o.regrPlotXY = 1;
  o.regrPlotResiduals = 1;
  o.signTwoTailed = 1;
}

// A command, the design option it needs, and a line only a full report has.
struct StreamedCommand {
  int code;
  uint8_t independent;
  const char* mark;
};
const StreamedCommand streamedCommands[] = {
    {303, 0, "Chi-Square"},       {304, 0, "Entire Population"},
    {401, 0, "Between Groups"},   {402, 1, "Pooled Variance Estimate"},
    {402, 0, "Corr.  Prob."},     {404, 0, "Standardized residual plot"},
    {503, 0, "+ Diffs"},
};

// Runs the command on one source and returns its report.
template <class Setup>
std::string reportOf(const StreamedCommand& c, app::PairSource source, const Setup& setup) {
  testing_support::CaseDataRun run;
  setup(run);
  core::ProgramState& st = *run.fx->st;
  fullReports(st.options);
  st.options.ttestIndependent = c.independent;
  runCommand(st, c.code, source);
  return run.fx->report();
}

// Every command that accumulates as it reads gives the report it gives on the
// same pairs collected first. Thirty cases (blocks of 8: the residual plot's
// case numbers run past the first block), G with a user-missing code 9 and X
// with system-missing values, and a selection that leaves out the cases with
// S of 3 or more; then keyboard data, where rows 4 and 7 hold one value only
// and row 150 stands after a run of empty rows.
TEST(PairSource, StreamedAndCollectedReportsAreTheSame) {
  const auto fileData = [](testing_support::CaseDataRun& run) {
    std::vector<std::vector<double>> rows;
    for (int k = 1; k <= 30; ++k) {
      const double g = k % 7 == 0 ? 9 : 1 + k % 3;
      const double x = k % 11 == 0 ? core::systemMissing : (k * 37 % 23) / 2.0;
      rows.push_back({g, x, x * 0.5 + (k * 13 % 7), double(k % 4)});
    }
    run.dataSet({{"G", core::TypeNumber, 0, 'x', "", 9},
                 {"X", core::TypeNumber, 1, 'x'},
                 {"Y", core::TypeNumber, 2, 'y'},
                 {"S", core::TypeNumber, 0, ' '}},
                rows);
    run.selectWhere(4, "S", "<", 3, "3");
  };
  const auto keyboardData = [](testing_support::CaseDataRun& run) {
    core::ProgramState& st = *run.fx->st;
    st.keyboardMode = true;
    run.fx->lists({core::keyboardVar1}, {core::keyboardVar2});
    auto& rows = st.data.keyboard.rows;
    const double g[] = {1, 2, 1, 2, 2, 1, 1, 2, 1, 2};
    for (int r = 1; r <= 10; ++r) rows[size_t(r)] = {g[r - 1], r * 1.5 + (r % 3)};
    rows[4][1] = core::systemMissing;
    rows[7][0] = core::systemMissing;
    rows[150] = {2, 4.25};
  };
  for (const StreamedCommand& c : streamedCommands) {
    const std::string streamed = reportOf(c, app::PairSource::Streamed, fileData);
    EXPECT_NE(streamed.find(c.mark), std::string::npos) << c.code << "\n" << streamed;
    EXPECT_NE(streamed.find("SELECTION: S < 3"), std::string::npos) << c.code;
    EXPECT_EQ(streamed, reportOf(c, app::PairSource::Collected, fileData)) << c.code;

    const std::string typed = reportOf(c, app::PairSource::Streamed, keyboardData);
    EXPECT_NE(typed.find(c.mark), std::string::npos) << c.code << "\n" << typed;
    EXPECT_EQ(typed, reportOf(c, app::PairSource::Collected, keyboardData)) << c.code;
  }
}

// The pairs handed a batch at a time are those handed one by one, in order and
// with their case numbers, read from the cases or from the store: batches of
// 256 and a last one with the rest, around the batch's size and past two of it.
// Every seventh case lacks X and a selection leaves out every fifth; without
// the selection, and with values known to be in range, the rows are read where
// the read-ahead put them, not copied: the same pairs as the rows give.
TEST(PairBatches, HandTheSamePairsAsOneByOne) {
  using Pair = std::tuple<int32_t, double, double>;
  for (int n : {1, 255, 256, 257, 600, 5000})
    for (const bool selecting : {true, false})
      for (const bool inRange : {false, true}) {
    SCOPED_TRACE(testing::Message() << n << " cases, selection " << selecting << ", in range "
                                    << inRange);
    testing_support::CaseDataRun run;
    std::vector<std::vector<double>> rows;
    std::vector<Pair> expected;
    for (int k = 1; k <= n; ++k) {
      rows.push_back({k % 7 == 0 ? core::systemMissing : k * 0.5, double(k % 13), double(k % 5)});
      if (k % 7 != 0 && (!selecting || k % 5 != 0)) expected.emplace_back(k, k * 0.5, k % 13);
    }
    run.dataSet({{"X", core::TypeNumber, 1, 'x'},
                 {"Y", core::TypeNumber, 0, 'y'},
                 {"S", core::TypeNumber, 0, ' '}},
                rows);
    if (selecting) run.selectWhere(3, "S", ">", 0, "0");
    core::ProgramState& st = *run.fx->st;
    st.data.dict.valuesInRange = inRange;
    std::vector<Pair> single, batched, stored, storedBatches;
    std::vector<size_t> sizes;
    data::forEachValidPair(
        st, 1, 1,
        [&](int32_t k, double x, double y) {
          single.emplace_back(k, x, y);
          return true;
        },
        [] {});
    ASSERT_EQ(single, expected);
    const auto keep = [&](std::vector<Pair>& into) {
      return [&into, &sizes](std::span<const data::PairValue> pairs) {
        sizes.push_back(pairs.size());
        for (const data::PairValue& p : pairs) into.emplace_back(p.caseNumber, p.x, p.y);
      };
    };
    EXPECT_EQ(data::streamPairBatches(st, 1, 1, keep(batched)).pairs, int32_t(single.size()));
    EXPECT_EQ(batched, single);
    for (size_t b = 0; b < sizes.size(); ++b)
      EXPECT_EQ(sizes[b], b + 1 < sizes.size() ? 256 : single.size() - 256 * b);

    data::collectPairs(st, 1, 1);
    const std::vector<int32_t> numbers = data::pairCaseNumbers(st, 1, 1);
    ASSERT_EQ(numbers.size(), size_t(st.data.store.pairCount()));
    for (int32_t k = 1; k <= st.data.store.pairCount(); ++k)
      stored.emplace_back(numbers[size_t(k - 1)], st.data.store.at(k).first, st.data.store.at(k).second);
    data::walkStoreBatches(st.data.store, numbers, keep(storedBatches));
    EXPECT_EQ(stored, single);
    EXPECT_EQ(storedBatches, single);
  }
}

// Escape while the pair is read: the heading and the message, on either source.
TEST(PairSource, EscapeWhileReadingEndsThePair) {
  std::string reports[2];
  for (app::PairSource source : {app::PairSource::Streamed, app::PairSource::Collected}) {
    testing_support::CaseDataRun run;
    run.withKeys("<Interrupt>");
    run.dataSet({{"A", core::TypeNumber, 0, 'x'}, {"B", core::TypeNumber, 0, 'y'}},
                {{1, 2}, {2, 1}, {3, 5}});
    runCommand(*run.fx->st, 503, source);
    reports[int(source)] = run.fx->report();
  }
  EXPECT_EQ(reports[0], "SIGN TEST:  B With  A\r\n\r\n*** User interrupted ***\r\n----------\r\n");
  EXPECT_EQ(reports[1], reports[0]);
}

// A crosstab of X with itself over n distinct values: 250 fit the table, a
// 251st is left out of it, and tau-b then comes from every pair, collected and
// sorted. X = Y for every case is perfect concordance without ties: tau-b is 1
// (by hand), where the table's counts alone would give 31125 / 31375.
TEST(PairSource, CrosstabBeyondTheTableCountsEveryPair) {
  for (int n : {250, 251}) {
    for (app::PairSource source : {app::PairSource::Streamed, app::PairSource::Collected}) {
      testing_support::CaseDataRun run;
      std::vector<std::vector<double>> rows;
      for (int k = 1; k <= n; ++k) rows.push_back({double(k), double(k)});
      run.dataSet({{"A", core::TypeNumber, 0, 'x'}, {"B", core::TypeNumber, 0, 'y'}}, rows);
      core::OptionSet& o = run.fx->st->options;
      o.crosstabContents = 0;
      o.crosstabStatistics = 1;
      o.crosstabStatisticList.set("6");
      runCommand(*run.fx->st, 303, source);
      const std::string r = run.fx->report();
      EXPECT_NE(r.find(" " + std::to_string(n) + " valid cases"), std::string::npos) << n << r;
      EXPECT_NE(r.find("Kendall's Tau-b                 1.00000"), std::string::npos) << n << r;
      EXPECT_EQ(run.fx->st->memory.used, 0u) << n;
    }
  }
}

}  // namespace
