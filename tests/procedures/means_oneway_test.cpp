// Means and one-way analysis of variance: the groups, F and its sums (the
// reports of both commands are in tests/app/pair_procedures_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/case_data.h"
#include "../support/group_codes.h"
#include "../support/value_stores.h"
#include "procedures/means_oneway.h"

namespace {

using testing_support::text8;
using Variable = testing_support::CaseVariable;
constexpr double blank = core::blankValue;

using testing_support::storeOfPairs;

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
    const procedures::OneWayResults r = procedures::computeOneWay(storeOfPairs(c.pairs), {}, 0);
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
  const core::ValueStore s = storeOfPairs({{5, 1}, {0, 2}, {3, 3}, {1, 4}, {4, 5}, {2, 6}, {1, 7}});
  procedures::GroupingRule oneway{true, 1, 3, false};
  const procedures::OneWayResults kept = procedures::computeOneWay(s, oneway, 0);
  ASSERT_EQ(kept.set.count, 3);
  EXPECT_EQ(kept.set.groups[0].key, 1);
  EXPECT_EQ(kept.set.groups[1].key, 2);
  EXPECT_EQ(kept.set.groups[2].key, 3);
  EXPECT_EQ(kept.set.groups[0].n, 2);
  EXPECT_EQ(kept.set.total.n, 4);
  const procedures::OneWayResults all = procedures::computeOneWay(s, {}, 0);
  EXPECT_EQ(all.set.count, 6);
  EXPECT_EQ(all.set.groups[0].key, 0);
  EXPECT_EQ(all.set.groups[5].key, 5);
}

// 250 groups are held; a 251st distinct value sets tooMany and its pairs enter
// no record, not even the total, while pairs of known groups still count.
// Whole codes 0..255 find their group by index, other values by a search: the
// limit holds on both paths and across them.
TEST(BuildGroups, TwoHundredFiftyGroupsAtMost) {
  for (const auto& k : testing_support::groupCodeKinds)
    for (int distinct : {250, 251}) {
      std::vector<std::pair<double, double>> pairs;
      for (int g = 1; g <= distinct; ++g) pairs.push_back({k.code(g), 1.0});
      pairs.push_back({k.code(1), 3.0});
      procedures::GroupSet set;
      procedures::buildGroups(set, storeOfPairs(pairs), {});
      const std::string what = std::string(k.path) + ", " + std::to_string(distinct);
      EXPECT_EQ(set.count, 250) << what;
      EXPECT_EQ(set.tooMany, distinct == 251) << what;
      EXPECT_EQ(set.total.n, 251) << what;
      EXPECT_EQ(set.groups[0].n, 2) << what;
    }
  const procedures::OneWayResults r = procedures::computeOneWay(
      storeOfPairs([] {
        std::vector<std::pair<double, double>> p;
        for (int g = 1; g <= 251; ++g) p.push_back({double(g), double(g % 7)});
        return p;
      }()),
      {}, 0);
  EXPECT_EQ(r.f, blank);
}

// Groups are values compared as numbers: -0 joins 0, and the last indexed code
// (255) and the first searched one (256) each keep their own group, met again
// after other groups; a set built again starts with no codes known.
TEST(BuildGroups, IndexedAndSearchedKeysMeetTheirGroupsAgain) {
  const core::ValueStore s = storeOfPairs(
      {{0, 1}, {255, 2}, {256, 3}, {2.5, 4}, {-0.0, 5}, {256, 6}, {255, 7}, {2.5, 8}, {3, 9}});
  procedures::GroupSet set;
  for (int build = 1; build <= 2; ++build) {
    procedures::buildGroups(set, s, {});
    ASSERT_EQ(set.count, 5) << build;
    const double keys[] = {0, 255, 256, 2.5, 3};
    const double sums[] = {6, 9, 9, 12, 9};
    for (int g = 0; g < 5; ++g) {
      EXPECT_EQ(set.groups[size_t(g)].key, keys[g]) << build;
      EXPECT_EQ(set.groups[size_t(g)].sum, sums[g]) << build;
    }
    EXPECT_EQ(set.total.n, 9) << build;
  }
}

// String keys: grouped by their 8 stored bytes, ordered as those bytes read as
// a double (so by the last characters first).
TEST(BuildGroups, StringKeysByTheirBytes) {
  const core::ValueStore s =
      storeOfPairs({{text8("BA"), 1}, {text8("AB"), 2}, {text8("BA"), 3}, {text8("AA"), 4}});
  const procedures::OneWayResults r = procedures::computeOneWay(s, {false, 0, 0, true}, 0);
  ASSERT_EQ(r.set.count, 3);
  // The second character weighs more than the first.
  EXPECT_EQ(r.set.groups[0].key, text8("AA"));
  EXPECT_EQ(r.set.groups[1].key, text8("BA"));
  EXPECT_EQ(r.set.groups[1].n, 2);
  EXPECT_EQ(r.set.groups[2].key, text8("AB"));
}

}  // namespace
