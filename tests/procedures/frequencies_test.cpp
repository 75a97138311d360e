// Frequency tables: the 250-value limit, both orders, category texts, and the
// whole report of a labelled variable with both kinds of missing values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../support/analysis_fixture.h"
#include "../support/case_data.h"
#include "../support/golden.h"
#include "../support/value_stores.h"
#include "procedures/category_value.h"
#include "data/pair_relay.h"
#include "numeric/sorting.h"
#include "procedures/frequencies.h"

namespace {

using procedures::FrequencyTable;

using testing_support::storeOf;

// The report of variable 1 from its values in the store, which it sorts when
// asked to or when the table overflows: then the statistics read the values.
void writeReportOfStore(core::ProgramState& st, const core::ValueLabelTable& labels,
                        bool fromValues = false) {
  const procedures::VariableCounts c = procedures::countCollected(1, st.data.store);
  const core::ValueStore* sorted = nullptr;
  if (fromValues || c.table.tooMany) {
    numeric::sortValueStore(st.data.store, 1, {});
    sorted = &st.data.store;
  }
  procedures::writeFrequencies(
      st, procedures::computeFrequencies(c, st.data.dict.variables[1], st.options, sorted), labels);
}

double text8(const char* t) {
  char bytes[8];
  std::memset(bytes, ' ', 8);
  std::memcpy(bytes, t, std::strlen(t));
  double d;
  std::memcpy(&d, bytes, 8);
  return d;
}

TEST(FrequencyTable, TwoHundredFiftyDistinctValuesFitAndOneMoreIsTooMany) {
  for (int distinct : {249, 250, 251, 260}) {
    std::vector<double> xs;
    for (int i = 0; i < distinct; ++i) xs.push_back(i * 0.5);
    xs.push_back(0);  // a repeat of the first value is still counted
    const FrequencyTable t = procedures::countFrequencies(storeOf(xs));
    EXPECT_EQ(t.tooMany, distinct > 250) << distinct;
    EXPECT_EQ(t.entries.size(), size_t(std::min(distinct, 250))) << distinct;
    EXPECT_EQ(t.entries[0].count, 2) << distinct;
  }
}

TEST(FrequencyTable, EntriesStandInOrderOfFirstAppearanceWithTheirCounts) {
  const FrequencyTable t = procedures::countFrequencies(storeOf({3, 1, 3, 3, 2, 1, -0.0, 0}));
  ASSERT_EQ(t.entries.size(), 4u);
  const std::vector<std::pair<double, double>> want = {{3, 3}, {1, 2}, {2, 1}, {0, 2}};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(t.entries[i].value, want[i].first);
    EXPECT_EQ(t.entries[i].count, want[i].second);
  }
}

// Codes 0 to 255 are counted by their index, other values by their hash: 255
// and 256 on either side of it, each counted where it first came.
TEST(FrequencyTable, CodesAtTheEndOfTheIndexAndPastItCountAlike) {
  const FrequencyTable t =
      procedures::countFrequencies(storeOf({255, 256, 255, 256, 255.5, 255, -0.0, 0, 255}));
  const std::vector<std::pair<double, double>> want = {{255, 4}, {256, 2}, {255.5, 1}, {0, 2}};
  ASSERT_EQ(t.entries.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(t.entries[i].value, want[i].first);
    EXPECT_EQ(t.entries[i].count, want[i].second) << want[i].first;
  }
}

TEST(FrequencyTable, SortByFrequenciesPutsTheLargestCountsFirst) {
  FrequencyTable t;
  t.entries = {{10, 5}, {20, 3}, {30, 5}};
  const FrequencyTable s = procedures::sortFrequencies(t, true, true);
  EXPECT_EQ(s.entries[0].count, 5);
  EXPECT_EQ(s.entries[1].count, 5);
  EXPECT_EQ(s.entries[2].value, 20);
}

TEST(FrequencyTable, SortByValueComparesNumbersOrStoredCharacters) {
  FrequencyTable nums;
  nums.entries = {{10, 1}, {-2, 1}, {3.5, 1}};
  const FrequencyTable n = procedures::sortFrequencies(nums, false, true);
  EXPECT_EQ(n.entries[0].value, -2);
  EXPECT_EQ(n.entries[2].value, 10);

  FrequencyTable texts;
  texts.entries = {{text8("B"), 1}, {text8("AZ"), 1}, {text8("A"), 1}};
  const FrequencyTable s = procedures::sortFrequencies(texts, false, false);
  EXPECT_EQ(std::memcmp(&s.entries[0].value, "A       ", 8), 0);
  EXPECT_EQ(std::memcmp(&s.entries[1].value, "AZ      ", 8), 0);
  EXPECT_EQ(std::memcmp(&s.entries[2].value, "B       ", 8), 0);
}

TEST(CategoryValue, NumbersFormattedTextsTrimmedAndRightAligned) {
  testing_support::AnalysisFixture fx({"N", "S"});
  auto& vars = fx.st->data.dict.variables;
  vars[2].type = core::TypeString;
  vars[2].width = 3;
  struct Case { int v; double value; int w, d; std::string want; };
  for (const Case& c : std::vector<Case>{
           {1, 2.5, 8, 1, "     2.5"},
           {1, 0.25, 8, 2, "     .25"},
           {1, core::systemMissing, 6, 0, "      "},
           {2, text8(" ABCDE"), 6, 0, "    AB"},   // width 3 of the variable, then trimmed
           {2, text8("XYZ"), 2, 0, "XYZ"}})       // a longer text is kept whole
    EXPECT_EQ(procedures::formatCategoryValue(*fx.st, c.v, c.value, c.w, c.d), c.want) << c.want;
}

// A labelled variable with a user-missing value cannot come from a text data
// file, so the collected store and the label table are set up here. Numbers
// from R 4.2.2, x the 18 values below, T = 21 cases: table(x) 2 4 6 4 2;
// 100 * table(x) / 21 and / 18, their cumsum; 100 * c(2, 1) / 21 = 9.5 4.8;
// mean 3, sd(x) / sqrt(18) .280056, median 3, sd 1.188177, var 1.411765, with
// m2 <- mean((x - 3)^2) skewness 0 and mean((x - 3)^4) / m2^2 - 3 = -.75, sum 54;
// quantile(x, c(.25, .5, .75), type = 6) 2 3 4; hist(x, breaks = 1:6,
// right = FALSE) 2 4 6 4 2 (width 1 from 1 by the width rule, by hand;
// midpoints 1.5 .. 5.5); curve places round(18 * diff(pnorm(1:6, 3, sd(x))) / 0.2) = 14 27 27 14 4.
TEST(FrequencyReport, LabelledVariableWithBothKindsOfMissingValues) {
  testing_support::AnalysisFixture fx({"RATING"});
  auto& st = *fx.st;
  st.options.outputWidth = 80;
  st.options.freqTable = 1;
  st.options.freqBarChart = 1;
  st.options.freqHistogram = 1;
  st.options.freqVertical = 0;
  st.options.freqNormal = 1;
  st.options.freqIntervals = 5;
  st.options.freqHistMinimum = core::systemMissing;
  st.options.freqHistIncrement = core::systemMissing;
  st.options.freqDescriptives = 1;
  st.options.freqPercentiles = 1;
  st.options.freqPercentileCount = 4;
  st.data.dict.variables[1].missingValue = 9;
  st.data.store = storeOf({3, 1, 2, 2, 4, 5, 3, 3, 4, 2, 3, 4, 1, 3, 5, 4, 3, 2});
  st.data.store.userMissingCount = 2;
  st.data.store.sysMissingCount = 1;
  const core::ValueLabelTable labels = {{1, "Very poor"}, {2, "Poor"}, {3, "Fair"},
                                        {4, "Good"},      {5, "Excellent"}, {9, "No answer"}};
  writeReportOfStore(st, labels);
  testing_support::expectGolden(
      std::string(ORDINEX_SOURCE_DIR) + "/tests/procedures/golden/frequencies_labelled.txt",
      fx.report());
}

TEST(FrequencyReport, MoreThan250ValuesReplaceTableAndBarChartOnly) {
  testing_support::AnalysisFixture fx({"X"});
  auto& st = *fx.st;
  st.options.outputWidth = 80;
  st.options.freqTable = 1;
  st.options.freqBarChart = 1;
  st.options.freqHistogram = 0;
  st.options.freqDescriptives = 1;
  st.options.freqPercentiles = 0;
  for (int distinct : {250, 251}) {
    std::vector<double> xs;
    for (int i = 0; i < distinct; ++i) xs.push_back(i);
    st.data.store = storeOf(xs);
    const size_t before = fx.report().size();
    writeReportOfStore(st, {});
    const std::string r = fx.report().substr(before);
    const bool refused = r.find("because there is to many values in one variable ***") != std::string::npos;
    EXPECT_EQ(refused, distinct > 250) << distinct;
    EXPECT_EQ(r.find("TOTAL") != std::string::npos, distinct <= 250) << distinct;
    EXPECT_NE(r.find("Std Dev"), std::string::npos) << distinct;
    EXPECT_NE(r.find("Valid Cases      " + std::to_string(distinct)), std::string::npos) << r;
  }
}

// The counting pass keeps no values, only the table and the moments; what it
// prints must be what the values themselves give, for every block: the
// histogram, statistics and percentiles from the sorted store against the same
// from the table.
TEST(FrequencyReport, CountsGiveTheSameReportAsTheValues) {
  std::vector<double> xs;
  uint32_t r = 12345;
  for (int i = 0; i < 3001; ++i) {
    r = r * 1103515245u + 12345u;
    xs.push_back(double(int(r >> 16) % 37 - 12) / 4 + 0.01);
  }
  struct Options { int sortBy, vertical, groups; };
  for (const Options& c : std::vector<Options>{{0, 0, 10}, {1, 1, 7}, {0, 1, 2}}) {
    std::string reports[2];
    for (int path = 0; path < 2; ++path) {
      testing_support::AnalysisFixture fx({"X"});
      auto& st = *fx.st;
      auto& o = st.options;
      o.outputWidth = 80;
      o.freqTable = o.freqBarChart = o.freqHistogram = o.freqNormal = 1;
      o.freqDescriptives = o.freqPercentiles = 1;
      o.freqSortBy = uint8_t(c.sortBy);
      o.freqVertical = uint8_t(c.vertical);
      o.freqIntervals = 9;
      o.freqHistMinimum = o.freqHistIncrement = core::systemMissing;
      o.freqPercentileCount = int16_t(c.groups);
      st.data.dict.variables[1].decimals = 2;
      st.data.store = storeOf(xs);
      st.data.store.printDecimalsX = 2;
      st.data.store.sysMissingCount = 3;
      writeReportOfStore(st, {}, path == 0);
      reports[path] = fx.report();
    }
    EXPECT_EQ(reports[1], reports[0]) << "sort " << c.sortBy << " vertical " << c.vertical;
    EXPECT_NE(reports[0].find("Kurtosis"), std::string::npos);
  }
}

}  // namespace

namespace {

struct FrequenciesRun : ::testing::Test, testing_support::CaseDataRun {};

// The counting pass over the cases holds 250 distinct values; the 251st sends
// the variable to its collected values, whose statistics still follow. The
// values 0..n-1 have mean (n - 1) / 2 (by hand): 124.500 and 125.000.
TEST_F(FrequenciesRun, CountingPassHoldsTwoHundredFiftyValues) {
  for (int distinct : {250, 251}) {
    source = {};
    fixture = std::make_unique<testing_support::AnalysisFixture>(std::vector<std::string>{});
    fx = fixture.get();
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < distinct; ++i) rows.push_back({double((i * 7) % distinct)});
    dataSet({{"X", core::TypeNumber, 0, 'x'}}, rows);
    auto& o = fx->st->options;
    o.outputWidth = 80;
    o.freqTable = 1;
    o.freqDescriptives = 1;
    procedures::runFrequencies(*fx->st);
    const std::string r = fx->report();
    const bool refused = r.find("because there is to many values in one variable ***") != std::string::npos;
    EXPECT_EQ(refused, distinct > 250) << distinct;
    EXPECT_EQ(r.find("TOTAL") != std::string::npos, distinct <= 250) << distinct;
    EXPECT_NE(r.find(distinct == 250 ? "124.500" : "125.000"), std::string::npos) << r;
    EXPECT_NE(r.find("Valid Cases      " + std::to_string(distinct)), std::string::npos) << r;
  }
}

// From relayFromCases cases on the values are counted on a second thread:
// every count, every moment to the bit and every table (order of first
// appearance, counts, overflow) as on one thread, at the limit and one case
// short of it. Three variables, so that the values handed over cycle through
// them: codes with both kinds of missing values, decimals far from zero (one
// of them its own missing value), and 300 values (the table overflows); and
// the first two alone, which the second thread counts in a way of its own.
TEST_F(FrequenciesRun, SecondThreadCountsAsOne) {
  const double missing = core::systemMissing;
  for (int cases : {data::relayFromCases - 1, data::relayFromCases})
    for (const std::vector<int>& chosen : {std::vector<int>{1, 2, 3}, std::vector<int>{1, 2}}) {
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < cases; ++i)
      rows.push_back({i % 11 == 0 ? missing : i % 17 == 0 ? 9 : double(i * 7 % 5),
                      1e6 + double(i % 97) / 10, double(i % 300)});
    const auto countedWith = [&](const char* threads) {
      source = {};
      fixture = std::make_unique<testing_support::AnalysisFixture>(std::vector<std::string>{});
      fx = fixture.get();
      dataSet({{"A", core::TypeNumber, 0, 'x', "", 9}, {"B", core::TypeNumber, 1, 'x', "", 1e6 + 0.5},
               {"C", core::TypeNumber, 0, 'x'}},
              rows);
      setenv("ORDINEX_THREADS", threads, 1);
      auto counts = procedures::countChosen(*fx->st, chosen);
      unsetenv("ORDINEX_THREADS");
      return counts;
    };
    const auto one = countedWith("1"), two = countedWith("2");
    ASSERT_EQ(two.size(), chosen.size());
    for (size_t q = 0; q < chosen.size(); ++q) {
      const auto &a = one[q], &b = two[q];
      const std::string what = std::to_string(cases) + " cases, variable " + std::to_string(q + 1) +
                               " of " + std::to_string(chosen.size());
      EXPECT_EQ(b.valid, a.valid) << what;
      EXPECT_EQ(b.sysMissing, a.sysMissing) << what;
      EXPECT_EQ(b.userMissing, a.userMissing) << what;
      EXPECT_EQ(std::memcmp(&b.moments, &a.moments, sizeof a.moments), 0) << what;
      EXPECT_EQ(b.table.tooMany, a.table.tooMany) << what;
      ASSERT_EQ(b.table.entries.size(), a.table.entries.size()) << what;
      for (size_t e = 0; e < a.table.entries.size(); ++e) {
        EXPECT_EQ(b.table.entries[e].value, a.table.entries[e].value) << what;
        EXPECT_EQ(b.table.entries[e].count, a.table.entries[e].count) << what;
      }
    }
    EXPECT_GT(one[0].userMissing, 0);
    EXPECT_GT(one[0].sysMissing, 0);
    EXPECT_GT(one[1].userMissing, 0);
    if (chosen.size() == 3) {
      EXPECT_TRUE(one[2].table.tooMany);
    }
  }
}

}  // namespace
