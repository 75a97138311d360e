// The groups of the k-sample rank tests: whole codes 0..255 are found by a
// remembered place, other values by a search; both hold at most 250 groups.
#include "procedures/group_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../support/group_codes.h"

namespace {

using procedures::GroupTable;
using procedures::GroupTally;

// 250 groups are made; a 251st code finds none and says so, whether the codes
// are indexed, searched or both, while the codes met before are still found.
TEST(GroupTable, TwoHundredFiftyGroupsOnEitherPath) {
  for (const auto& k : testing_support::groupCodeKinds)
    for (int distinct : {250, 251}) {
      GroupTable t;
      for (int g = 1; g <= distinct; ++g) {
        GroupTally* tally = t.find(k.code(g));
        EXPECT_EQ(tally == nullptr, g == 251) << k.path << " " << g;
        if (tally) tally->n += 1;
      }
      EXPECT_EQ(t.groups.size(), 250u) << k.path;
      EXPECT_EQ(t.tooManyValues, distinct == 251) << k.path;
      ASSERT_NE(t.find(k.code(1)), nullptr) << k.path;
      EXPECT_EQ(t.find(k.code(1))->n, 1) << k.path;
      EXPECT_EQ(t.find(k.code(250))->code, k.code(250)) << k.path;
    }
}

// Codes compare as numbers: -0 is 0's group; 255 (the last indexed code) and
// 256 (searched) keep groups of their own; a NaN matches nothing. Once the
// groups are sorted every code still finds its own group.
TEST(GroupTable, CodesFindTheirGroupsBeforeAndAfterASort) {
  GroupTable t;
  for (double code : {256.0, 255.0, 0.0, 2.5, 7.0}) t.find(code)->n += code + 1;
  EXPECT_EQ(t.find(-0.0), t.find(0.0));
  EXPECT_EQ(t.groups.size(), 5u);
  EXPECT_NE(t.find(std::nan("")), t.find(std::nan("")));
  EXPECT_EQ(t.groups.size(), 7u);
  t.groups.pop_back();
  t.groups.pop_back();
  procedures::sortGroups(t.groups, &GroupTally::code);
  EXPECT_EQ(t.groups.front().code, 0);
  for (double code : {256.0, 255.0, 0.0, 2.5, 7.0}) {
    const GroupTally* g = t.find(code);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->code, code);
    EXPECT_EQ(g->n, code + 1) << code;
  }
  EXPECT_EQ(t.groups.size(), 5u);
}

}  // namespace
