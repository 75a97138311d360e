// Means and one-way analysis of variance: the groups, F and its sums, and the
// reports of both commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/case_data.h"
#include "procedures/means_oneway.h"

namespace {

using testing_support::text8;
using Variable = testing_support::CaseVariable;
constexpr double blank = core::blankValue;

core::ValueStore storeOf(const std::vector<std::pair<double, double>>& pairs) {
  core::ValueStore s;
  for (auto [x, y] : pairs) s.entries.push_back({x, y});
  return s;
}

// The worked cases, by hand: groups (1,2,3) and (4,5,6) have means 2 and 5, so
// SSB = 3*(2-3.5)^2 + 3*(5-3.5)^2 = 13.5, SSW = 2 + 2 = 4, F = 13.5/(4/4).
TEST(OneWayF, WorkedCases) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> pairs;
    double ssb, ssw, sst, f;
    int groups;
  };
  const Case cases[] = {
      {"two groups", {{1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {2, 6}}, 13.5, 4, 17.5, 13.5, 2},
      // Equal means: SSB is 0, so F cannot be computed.
      {"identical means", {{1, 1}, {1, 3}, {2, 0}, {2, 4}, {3, 2}, {3, 2}}, 0, 10, 10, blank, 3},
      // One value per group: N - k = 0.
      {"one value each", {{1, 1}, {2, 5}, {3, 9}}, 32, 0, 32, blank, 3},
      {"one group", {{1, 1}, {1, 2}}, 0, 0, 0, blank, 1},
  };
  for (const Case& c : cases) {
    const procedures::OneWayResults r = procedures::oneWayF(storeOf(c.pairs), {});
    EXPECT_DOUBLE_EQ(r.ssBetween, c.ssb) << c.name;
    EXPECT_DOUBLE_EQ(r.ssWithin, c.ssw) << c.name;
    EXPECT_DOUBLE_EQ(r.ssTotal, c.sst) << c.name;
    EXPECT_DOUBLE_EQ(r.f, c.f) << c.name;
    EXPECT_EQ(r.set.count, c.groups) << c.name;
  }
}

// Oneway keeps X in [low, high]; Means (no filter) keeps every group. The
// groups come out sorted by their value whatever order they appeared in.
TEST(OneWayF, RangeFilterOfOnewayOnly) {
  const core::ValueStore s = storeOf({{5, 1}, {0, 2}, {3, 3}, {1, 4}, {4, 5}, {2, 6}, {1, 7}});
  procedures::GroupingRule oneway{true, 1, 3, false};
  const procedures::OneWayResults kept = procedures::oneWayF(s, oneway);
  ASSERT_EQ(kept.set.count, 3);
  EXPECT_EQ(kept.set.groups[0].key, 1);
  EXPECT_EQ(kept.set.groups[1].key, 2);
  EXPECT_EQ(kept.set.groups[2].key, 3);
  EXPECT_EQ(kept.set.groups[0].n, 2);
  EXPECT_EQ(kept.set.total.n, 4);
  const procedures::OneWayResults all = procedures::oneWayF(s, {});
  EXPECT_EQ(all.set.count, 6);
  EXPECT_EQ(all.set.groups[0].key, 0);
  EXPECT_EQ(all.set.groups[5].key, 5);
}

// 250 groups are held; a 251st distinct value sets tooMany and its pairs enter
// no record, not even the total, while pairs of known groups still count.
TEST(BuildGroups, TwoHundredFiftyGroupsAtMost) {
  for (int distinct : {250, 251}) {
    std::vector<std::pair<double, double>> pairs;
    for (int g = 1; g <= distinct; ++g) pairs.push_back({double(g), 1.0});
    pairs.push_back({1.0, 3.0});
    procedures::GroupSet set;
    procedures::buildGroups(set, storeOf(pairs), {});
    EXPECT_EQ(set.count, 250) << distinct;
    EXPECT_EQ(set.tooMany, distinct == 251) << distinct;
    EXPECT_EQ(set.total.n, 251) << distinct;
    EXPECT_EQ(set.groups[0].n, 2) << distinct;
  }
  const procedures::OneWayResults r = procedures::oneWayF(
      storeOf([] {
        std::vector<std::pair<double, double>> p;
        for (int g = 1; g <= 251; ++g) p.push_back({double(g), double(g % 7)});
        return p;
      }()),
      {});
  EXPECT_EQ(r.f, blank);
}

// String keys: grouped by their 8 stored bytes, ordered as those bytes read as
// a double (so by the last characters first).
TEST(BuildGroups, StringKeysByTheirBytes) {
  const core::ValueStore s =
      storeOf({{text8("BA"), 1}, {text8("AB"), 2}, {text8("BA"), 3}, {text8("AA"), 4}});
  const procedures::OneWayResults r = procedures::oneWayF(s, {false, 0, 0, true});
  ASSERT_EQ(r.set.count, 3);
  // The second character weighs more than the first.
  EXPECT_EQ(r.set.groups[0].key, text8("AA"));
  EXPECT_EQ(r.set.groups[1].key, text8("BA"));
  EXPECT_EQ(r.set.groups[1].n, 2);
  EXPECT_EQ(r.set.groups[2].key, text8("AB"));
}

struct MeansCaseRun : testing_support::CaseDataRun {
  std::string run(uint8_t asOneway) {
    fx->st->options.meansAsOneway = asOneway;
    fx->st->options.onewayRangeLow = 1;
    fx->st->options.onewayRangeHigh = 3;
    fx->st->options.onewayDescriptives = 1;
    fx->st->options.onewayConfidenceLevel = 95;
    fx->st->options.outputWidth = 10;
    procedures::runMeansOneway(*fx->st);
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

}  // namespace

// Cases whose X lies outside the Range of X are counted in one line, also when
// what is left is too little for F; a range that holds every case says nothing.
// By hand from the data: X 0, 4 and 5 lie outside 1 to 3.
TEST(MeansOneway, OnewaySaysHowManyCasesTheRangeLeftOut) {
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
