// Pairs beyond the memory budget go to disk as sorted runs beside ORDINEX.TMP
// and come back in order through the merge.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/analysis_checks.h"
#include "data/memory.h"
#include "data/sorted_runs.h"
#include "data/value_store.h"
#include "data_fixture.h"

namespace {

using data_testing::DataFixture;

std::vector<std::string> runFilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("ORDINEX-RUN", 0) == 0) names.push_back(e.path().string());
  return names;
}

// n cases of X = i mod 3 and Y = (7 i) mod 101: Y ties and comes in no order.
struct RunsFixture : DataFixture {
  explicit RunsFixture(int cases, const std::string& keys = "") : DataFixture(keys) {
    openPair("p.csv", cases, [](int i) { return i % 3; }, [](int i) { return 7 * i % 101; });
    st->data.store.runColumn = 2;
  }
  // The store's entries in the order the merge (or the sorted memory) gives.
  std::vector<core::ValueEntry> inOrder() {
    std::vector<core::ValueEntry> seen;
    EXPECT_TRUE(data::visitInOrder(*st, 2, [&](const core::ValueEntry& e) {
      seen.push_back(e);
      return true;
    }));
    return seen;
  }
};

// Chunks of 200 entries: c chunks hold 200 c - 1 entries in memory. One more
// entry goes to disk, where the collection keeps every pair; a command that
// does not sort runs out of memory there as before.
TEST(SortedRuns, OneEntryPastTheBudgetGoesToDisk) {
  constexpr int chunks = 2, held = chunks * data::storeChunkEntries - 1;
  struct Case {
    int cases;
    uint8_t runColumn;
    size_t runs;
    bool outOfMemory;
  } cases[] = {
      {held, 2, 0, false},
      {held + 1, 2, 2, false},
      {3 * held + 2, 2, 4, false},
      {held + 1, 0, 0, true},
  };
  for (const Case& c : cases) {
    RunsFixture f(c.cases);
    auto& st = *f.st;
    auto& s = st.data.store;
    s.runColumn = c.runColumn;
    st.memory.budget = st.memory.used + data::memoryReserve + chunks * data::storeChunkBytes;
    data::collectPairs(st, 1, 1);
    EXPECT_EQ(s.runFiles.size(), c.runs) << c.cases;
    EXPECT_EQ(runFilesIn(f.dir).size(), c.runs) << c.cases;
    for (const std::string& path : s.runFiles)  // a start-up elsewhere sees them as live
      EXPECT_EQ(data::runFileOwner(std::filesystem::path(path).filename().string()), long(getpid()));
    EXPECT_EQ(st.outOfMemoryFlag, c.outOfMemory) << c.cases;
    if (c.outOfMemory) continue;
    EXPECT_FALSE(st.abortFlag);
    EXPECT_EQ(s.pairCount() + s.runEntries, c.cases);
    EXPECT_EQ(s.entries.empty(), s.onDisk());
    std::vector<core::ValueEntry> expected;
    for (int i = 1; i <= c.cases; ++i) expected.push_back({double(i % 3), double(7 * i % 101)});
    if (!s.onDisk()) {
      std::sort(s.entries.begin(), s.entries.end(),
                [](const core::ValueEntry& a, const core::ValueEntry& b) { return a.second < b.second; });
    }
    const std::vector<core::ValueEntry> seen = f.inOrder();
    ASSERT_EQ(seen.size(), expected.size());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(),
                               [](const core::ValueEntry& a, const core::ValueEntry& b) { return a.second < b.second; }));
    // The same pairs, each kept whole.
    auto byBoth = [](const core::ValueEntry& a, const core::ValueEntry& b) {
      return a.second < b.second || (a.second == b.second && a.first < b.first);
    };
    std::vector<core::ValueEntry> got = seen;
    std::sort(got.begin(), got.end(), byBoth);
    std::sort(expected.begin(), expected.end(), byBoth);
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_TRUE(got[i].first == expected[i].first && got[i].second == expected[i].second) << i;
    data::releaseToMark(st, st.memory.mark);
    EXPECT_TRUE(runFilesIn(f.dir).empty());
    EXPECT_FALSE(s.onDisk());
  }
}

// Only this program's run names count, and at start-up a name carrying the
// starting process's own id is an earlier process's (the id came round again).
TEST(SortedRuns, StaleRunsAreThoseOfNoLiveProcess) {
  struct Case {
    std::string name;
    long owner;
  } cases[] = {
      {"ORDINEX-RUN.4242.Ab3xYz", 4242},
      {"ORDINEX-RUN.1.000000", 1},
      {"ORDINEX-RUN.0.Ab3xYz", 0},
      {"ORDINEX-RUN.4242.Ab3xY", 0},
      {"ORDINEX-RUN.4242.Ab3xYz1", 0},
      {"ORDINEX-RUN.4242.Ab-xYz", 0},
      {"ORDINEX-RUN..Ab3xYz", 0},
      {"ORDINEX-RUN.Ab3xYz", 0},
      {"ORDINEX-RUN.99999999999.Ab3xYz", 0},
      {"ORDINEX.TMP", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(data::runFileOwner(c.name), c.owner) << c.name;
  DataFixture f;
  const std::string own = data::runFilePrefix(getpid()) + "Ab3xYz";
  const std::string init = data::runFilePrefix(1) + "Ab3xYz";  // alive as long as the system is
  f.write(own, "run");
  f.write(init, "run");
  EXPECT_EQ(data::removeStaleRuns(f.dir), 1);
  EXPECT_FALSE(std::filesystem::exists(f.dir + own));
  EXPECT_TRUE(std::filesystem::exists(f.dir + init));
}

// A run limit below the budget's makes many runs; the merge buffers come from
// the budget, and a budget too small for one entry per run stops the merge.
TEST(SortedRuns, MergeBuffersComeFromTheBudget) {
  RunsFixture f(100);
  auto& st = *f.st;
  auto& s = st.data.store;
  s.runLimit = 7;
  data::collectPairs(st, 1, 1);
  ASSERT_EQ(s.runFiles.size(), 15u);  // 14 runs of 7 and one of 2
  const size_t used = st.memory.used;
  EXPECT_EQ(f.inOrder().size(), 100u);
  EXPECT_EQ(st.memory.used, used);  // the buffers were given back

  st.memory.budget = st.memory.used + data::memoryReserve + 15 * sizeof(core::ValueEntry) - 1;
  EXPECT_FALSE(data::visitInOrder(st, 2, [](const core::ValueEntry&) { return true; }));
  EXPECT_TRUE(st.outOfMemoryFlag);
  st.abortFlag = st.outOfMemoryFlag = false;
  st.memory.budget += 1;
  EXPECT_EQ(f.inOrder().size(), 100u);
}

// A directory that takes no file, a disk that fills up and a run that is gone
// when it is read back: the pair is refused with the reason, no run file stays
// and the data set is still there to be analysed.
TEST(SortedRuns, DiskThatRefusesTheRunsIsReported) {
  enum Fault { NoDirectory, DiskFull, RunGone };
  struct Case {
    Fault fault;
    const char* reason;
  } cases[] = {
      {NoDirectory, "because a sort file could not be created: No such file or directory ***"},
      {DiskFull, "because a sort file could not be written: File too large ***"},
      {RunGone, "because a sort file could not be opened: No such file or directory ***"},
  };
  for (const Case& c : cases) {
    RunsFixture f(50);
    auto& st = *f.st;
    auto& s = st.data.store;
    s.runLimit = 20;
    const std::string home = st.programDirectory;
    if (c.fault == NoDirectory) st.programDirectory = f.dir + "gone/";
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    if (c.fault == DiskFull) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit small = before;
      small.rlim_cur = 20 * sizeof(core::ValueEntry) - 1;
      setrlimit(RLIMIT_FSIZE, &small);
    }
    data::collectPairs(st, 1, 1);
    setrlimit(RLIMIT_FSIZE, &before);
    if (c.fault == RunGone) {
      ASSERT_EQ(s.runFiles.size(), 3u);
      std::filesystem::remove(s.runFiles[1]);
      EXPECT_FALSE(data::visitInOrder(st, 2, [](const core::ValueEntry&) { return true; }));
      data::writeAbortReason(st);
    } else {
      EXPECT_FALSE(data::checkPair(st, 1, 1));
    }
    EXPECT_TRUE(st.abortFlag);
    EXPECT_FALSE(st.outOfMemoryFlag);
    EXPECT_NE(f.report().find("*** Ordinex cannot calculate this statistics\r\n    " + std::string(c.reason)),
              std::string::npos);
    data::releaseToMark(st, st.memory.mark);
    EXPECT_TRUE(runFilesIn(home).empty());
    // Nothing lost: the next command collects the same pairs in memory.
    st.abortFlag = false;
    st.programDirectory = home;
    s.runLimit = 0;
    data::collectPairs(st, 1, 1);
    EXPECT_EQ(s.pairCount(), 50);
    EXPECT_TRUE(s.runError.empty());
  }
}

}  // namespace
