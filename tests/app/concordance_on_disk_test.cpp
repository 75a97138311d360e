// The concordance counts of pairs on disk are those of the same pairs counted
// in memory, field by field, however the runs and pieces fall.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../data/data_fixture.h"
#include "data/memory.h"
#include "data/value_store.h"
#include "procedures/concordance_count.h"
#include "procedures/concordance_on_disk.h"

namespace {

using Column = std::function<int(int)>;

struct Counted {
  numeric::ConcordanceCounts counts;
  bool onDisk = false;
};

// The pairs (x(i), y(i)) of cases 1..cases collected as the association
// matrix collects them, in runs of at most runLimit (0: all in memory).
struct PairsFixture : data_testing::DataFixture {
  PairsFixture(const Column& x, const Column& y, int cases, int32_t runLimit) {
    openPair("c.csv", cases, x, y);
    auto& d = st->data;
    d.store.runColumn = 1;
    d.store.runLimit = runLimit;
    data::collectPairs(*st, 1, 1);
  }
};

Counted countPairs(const Column& x, const Column& y, int cases, int32_t runLimit) {
  PairsFixture f(x, y, cases, runLimit);
  auto& st = *f.st;
  auto& d = st.data;
  Counted c;
  c.onDisk = d.store.onDisk();
  if (c.onDisk) {
    EXPECT_TRUE(procedures::countConcordanceOnDisk(st, c.counts));
  } else {
    procedures::ConcordanceWork work;
    c.counts = procedures::countConcordantPairs(d.store.entries, work);
  }
  data::releaseToMark(st, st.memory.mark);
  return c;
}

TEST(ConcordanceOnDisk, CountsAreThoseOfMemory) {
  struct Case {
    const char* name;
    Column x, y;
    int cases;
  } cases[] = {
      {"ties in both", [](int i) { return i * 37 % 41; }, [](int i) { return i * 7 % 23; }, 500},
      {"one x", [](int) { return 3; }, [](int i) { return i % 9; }, 200},
      {"y falls as x rises", [](int i) { return i; }, [](int i) { return -i / 3; }, 300},
      {"every pair the same", [](int) { return 1; }, [](int) { return 2; }, 100},
      {"many values", [](int i) { return i * 7919 % 1009; }, [](int i) { return i * 31 % 997; }, 2000},
  };
  for (const Case& c : cases) {
    const Counted memory = countPairs(c.x, c.y, c.cases, 0);
    ASSERT_FALSE(memory.onDisk);
    // Runs and pieces of one pair, a few, and more than a run of ties.
    for (int32_t runLimit : {1, 7, 64}) {
      const Counted disk = countPairs(c.x, c.y, c.cases, runLimit);
      ASSERT_TRUE(disk.onDisk);
      const auto& a = memory.counts;
      const auto& b = disk.counts;
      EXPECT_EQ(b.concordantPairs, a.concordantPairs) << c.name << " " << runLimit;
      EXPECT_EQ(b.discordantPairs, a.discordantPairs) << c.name << " " << runLimit;
      EXPECT_EQ(b.rowTiePairs, a.rowTiePairs) << c.name << " " << runLimit;
      EXPECT_EQ(b.columnTiePairs, a.columnTiePairs) << c.name << " " << runLimit;
      EXPECT_EQ(b.rowTieTriples, a.rowTieTriples) << c.name << " " << runLimit;
      EXPECT_EQ(b.columnTieTriples, a.columnTieTriples) << c.name << " " << runLimit;
      EXPECT_EQ(b.smallerDimension, a.smallerDimension) << c.name << " " << runLimit;
    }
  }
}

// The merge's buffers take half of the budget, the pieces the other half;
// too little for either stops the count with the out-of-memory flag, and
// whatever it took is given back.
TEST(ConcordanceOnDisk, PiecesComeFromTheBudget) {
  const auto x = [](int i) { return i % 4; };
  const auto y = [](int i) { return i % 6; };
  const numeric::ConcordanceCounts memory = countPairs(x, y, 50, 0).counts;
  PairsFixture f(x, y, 50, 10);
  auto& st = *f.st;
  auto& d = st.data;
  ASSERT_EQ(d.store.runFiles.size(), 5u);
  const size_t used = st.memory.used;
  for (size_t spare : {size_t(0), 5 * sizeof(core::ValueEntry) * 2 - 1, size_t(4096)}) {
    st.memory.budget = used + data::memoryReserve + spare;
    numeric::ConcordanceCounts c;
    const bool counted = procedures::countConcordanceOnDisk(st, c);
    EXPECT_EQ(counted, spare == 4096) << spare;
    EXPECT_EQ(st.outOfMemoryFlag, !counted) << spare;
    EXPECT_EQ(st.memory.used, used);
    if (counted) {
      EXPECT_EQ(c.concordantPairs, memory.concordantPairs);
    }
    st.abortFlag = st.outOfMemoryFlag = false;
  }
}

}  // namespace
