// The relay that adds a pair's batches on a thread of its own: the same pairs
// in the same order as added directly, the visit's failure passed on without
// the reading left waiting, and the case count from which a pair's reading
// uses it.
#include "data/pair_relay.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "data_fixture.h"

namespace {

std::vector<data::PairValue> numberedPairs(size_t n) {
  std::vector<data::PairValue> pairs;
  for (size_t i = 0; i < n; ++i)
    pairs.push_back({int32_t(i + 1), double(i) / 3, -double(i)});
  return pairs;
}

bool samePairs(const std::vector<data::PairValue>& a, const std::vector<data::PairValue>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].caseNumber != b[i].caseNumber || a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

// Batches of several sizes, one of them larger than a slot, through the ring
// more than twice over, and through a ring never filled; none at all.
TEST(PairRelay, HandsThePairsInTheOrderGiven) {
  const size_t ringPairs = data::relaySlots * data::relaySlotItems;
  const size_t totals[] = {0, 1, data::relaySlotItems, data::relaySlotItems + 1, 2 * ringPairs + 17};
  const size_t batchSizes[] = {1, 256, data::relaySlotItems + 5};
  for (size_t total : totals)
    for (size_t batch : batchSizes) {
      const std::vector<data::PairValue> given = numberedPairs(total);
      std::vector<data::PairValue> seen;
      size_t largest = 0, visits = 0;
      const data::PairBatchVisit visit = [&](std::span<const data::PairValue> pairs) {
        seen.insert(seen.end(), pairs.begin(), pairs.end());
        largest = std::max(largest, pairs.size());
        ++visits;
      };
      data::PairRelay relay(visit);
      for (size_t i = 0; i < total; i += batch)
        relay.add(std::span<const data::PairValue>(given).subspan(i, std::min(batch, total - i)));
      relay.finish();
      EXPECT_TRUE(samePairs(seen, given)) << total << " in batches of " << batch;
      EXPECT_LE(largest, data::relaySlotItems);
      EXPECT_EQ(visits, (total + data::relaySlotItems - 1) / data::relaySlotItems) << total;
    }
}

// Items handed whole come to the visit as the batch they were, neither split
// nor joined: after items added loose (which go on first, as a batch of their
// own), runs of 1, 6 and a slot's worth, through the ring more than once;
// an empty run hands nothing.
TEST(PairRelay, WholeBatchesStayWhole) {
  const size_t runs[] = {6, 1, 0, data::relaySlotItems, 6, data::relaySlotItems - 6};
  std::vector<std::vector<data::PairValue>> given;
  size_t next = 0;
  const auto take = [&](size_t n) {
    std::vector<data::PairValue> items = numberedPairs(next + n);
    items.erase(items.begin(), items.begin() + std::ptrdiff_t(next));
    next += n;
    return items;
  };
  std::vector<std::vector<data::PairValue>> seen;
  const data::PairBatchVisit visit = [&](std::span<const data::PairValue> pairs) {
    seen.emplace_back(pairs.begin(), pairs.end());
  };
  data::PairRelay relay(visit);
  const std::vector<data::PairValue> loose = take(10);
  relay.add(loose);
  given.push_back(loose);
  for (int round = 0; round < 3; ++round)
    for (size_t n : runs) {
      const std::vector<data::PairValue> run = take(n);
      relay.addWhole(run);
      if (n > 0) given.push_back(run);
    }
  relay.finish();
  ASSERT_EQ(seen.size(), given.size());
  for (size_t b = 0; b < given.size(); ++b) EXPECT_TRUE(samePairs(seen[b], given[b])) << "batch " << b;
}

// A visit that throws: what it threw comes out of finish, and the pairs added
// after it, more than the ring holds, do not leave the reading waiting.
TEST(PairRelay, PassesOnWhatTheVisitThrew) {
  size_t visits = 0;
  const data::PairBatchVisit visit = [&](std::span<const data::PairValue>) {
    if (++visits == 2) throw std::runtime_error("no memory");
  };
  data::PairRelay relay(visit);
  const std::vector<data::PairValue> pairs = numberedPairs(data::relaySlotItems);
  for (uint32_t i = 0; i < 3 * data::relaySlots; ++i) relay.add(pairs);
  EXPECT_THROW(relay.finish(), std::runtime_error);
  EXPECT_EQ(visits, 2u);
}

// From relayFromCases cases on, a pair's batches are added on another thread,
// in a first reading and in a walk over the pairs again, with the pairs and the
// tally of the reading on this thread; one case fewer, or one thread allowed,
// and they are added here.
TEST(PairRelay, ThreadOfItsOwnFromTheCaseCountOn) {
  struct Case {
    int cases;
    const char* threads;
    bool beside;
  };
  const Case cases[] = {{data::relayFromCases, "2", true},
                        {data::relayFromCases - 1, "2", false},
                        {data::relayFromCases, "1", false}};
  for (const Case& c : cases) {
    data_testing::DataFixture f;
    // Every seventh case misses its Y value: the tally counts only valid pairs.
    f.openPair("p.dat", c.cases, [](int i) { return i % 5; },
               [](int i) { return i % 7 == 0 ? -1 : i; });
    f.st->data.dict.variables[2].missingValue = -1;
    setenv("ORDINEX_THREADS", c.threads, 1);
    std::vector<data::PairValue> direct, beside;
    bool otherThread = false;
    const std::thread::id here = std::this_thread::get_id();
    const data::PairTally t = data::streamPairBatches(
        *f.st, 1, 1,
        [&](std::span<const data::PairValue> p) { direct.insert(direct.end(), p.begin(), p.end()); });
    const data::PairTally u = data::streamPairBatchesBeside(
        *f.st, 1, 1, [&](std::span<const data::PairValue> p) {
          beside.insert(beside.end(), p.begin(), p.end());
          otherThread = otherThread || std::this_thread::get_id() != here;
        });
    // A second reading of the pair through a walk, as regression's residuals take it.
    std::vector<data::PairValue> walked;
    bool walkedElsewhere = false;
    data::walkBeside(
        *f.st,
        [&](const data::PairBatchVisit& visit) { data::streamPairBatches(*f.st, 1, 1, visit); },
        [&](std::span<const data::PairValue> p) {
          walked.insert(walked.end(), p.begin(), p.end());
          walkedElsewhere = walkedElsewhere || std::this_thread::get_id() != here;
        });
    unsetenv("ORDINEX_THREADS");
    EXPECT_EQ(otherThread, c.beside) << c.cases << " cases, " << c.threads << " threads";
    EXPECT_EQ(walkedElsewhere, c.beside) << c.cases << " cases, " << c.threads << " threads";
    EXPECT_TRUE(samePairs(beside, direct)) << c.cases;
    EXPECT_TRUE(samePairs(walked, direct)) << c.cases;
    EXPECT_EQ(u.pairs, t.pairs);
    EXPECT_EQ(t.pairs, c.cases - c.cases / 7);
  }
}

}  // namespace
