// Pairs beyond the budget kept as collected, in one file beside ORDINEX.TMP,
// and worked on in place through pages held in memory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "data/analysis_checks.h"
#include "data/memory.h"
#include "data/paged_entries.h"
#include "data/value_store.h"
#include "data_fixture.h"

namespace {

// Case i: X = i mod 3, Y = (7 i) mod 101.
struct UnsortedFixture : data_testing::DataFixture {
  explicit UnsortedFixture(int cases, int32_t runLimit) {
    openPair("p.csv", cases, [](int i) { return i % 3; }, [](int i) { return 7 * i % 101; });
    auto& d = st->data;
    d.store.runColumn = 2;
    d.store.runUnsorted = true;
    d.store.runLimit = runLimit;
  }
  bool entryIs(data::PagedEntries& p, int64_t i, double x, double y) {
    const core::ValueEntry e = data::pagedEntry(*st, p, i);
    return e.first == x && e.second == y;
  }
};

// Runs of 7 follow one another in one file; pages of one entry and of five
// (runLimit 7 and 40) are read, changed, put out and read again.
TEST(PagedEntries, OneFileInCollectedOrderRewrittenInPlace) {
  for (int32_t runLimit : {7, 40}) {
    UnsortedFixture f(100, runLimit);
    auto& st = *f.st;
    auto& s = st.data.store;
    data::collectPairs(st, 1, 1);
    ASSERT_EQ(s.runFiles.size(), 1u);
    ASSERT_EQ(s.runEntries, 100);
    EXPECT_EQ(std::filesystem::file_size(s.runFiles[0]), 100 * sizeof(core::ValueEntry));
    const size_t used = st.memory.used;
    data::PagedEntries p;
    ASSERT_TRUE(data::openPagedEntries(st, p));
    EXPECT_LE(p.pages.size() * p.pageEntries, size_t(runLimit));
    EXPECT_GE(p.pages.size(), 2u);
    for (int64_t i = 0; i < 100; ++i)
      ASSERT_TRUE(f.entryIs(p, i, double((i + 1) % 3), double(7 * (i + 1) % 101))) << i;
    for (int64_t i = 0; i < 100; ++i) data::setPagedEntry(st, p, 99 - i, {double(i), -double(i)});
    for (int64_t i = 99; i >= 0; --i) ASSERT_TRUE(f.entryIs(p, 99 - i, double(i), -double(i))) << i;
    EXPECT_FALSE(p.failed);
    data::closePagedEntries(st, p);
    EXPECT_EQ(st.memory.used, used);
    data::releaseToMark(st, st.memory.mark);
  }
}

// The pages come from the budget: one entry short of one page is too little.
TEST(PagedEntries, PagesComeFromTheBudget) {
  UnsortedFixture f(100, 7);
  auto& st = *f.st;
  data::collectPairs(st, 1, 1);
  const size_t table = 101 * sizeof(int32_t);  // where each page is found
  st.memory.budget = st.memory.used + data::memoryReserve + table + sizeof(core::ValueEntry) - 1;
  data::PagedEntries p;
  EXPECT_FALSE(data::openPagedEntries(st, p));
  EXPECT_TRUE(st.abortFlag && st.outOfMemoryFlag);
  st.abortFlag = st.outOfMemoryFlag = false;
  st.memory.budget += 1;
  ASSERT_TRUE(data::openPagedEntries(st, p));
  EXPECT_EQ(p.pages.size() * p.pageEntries, 1u);
  EXPECT_TRUE(f.entryIs(p, 99, 100 % 3, 700 % 101));
  EXPECT_TRUE(f.entryIs(p, 0, 1, 7));
  data::closePagedEntries(st, p);
}

// A file that fills the disk while runs are appended, or that is gone or cut
// short when it is read back: the reason is reported, the file removed, and
// the data set is still there.
TEST(PagedEntries, DiskFaultsAreReported) {
  enum Fault { DiskFull, Gone, CutShort };
  struct Case {
    Fault fault;
    const char* reason;
  } cases[] = {
      {DiskFull, "because a sort file could not be written: File too large ***"},
      {Gone, "because a sort file could not be opened: No such file or directory ***"},
      {CutShort, "because a sort file could not be read: Input/output error ***"},
  };
  for (const Case& c : cases) {
    UnsortedFixture f(50, 20);
    auto& st = *f.st;
    auto& s = st.data.store;
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    if (c.fault == DiskFull) {  // the first run fits, the second does not
      signal(SIGXFSZ, SIG_IGN);
      rlimit small = before;
      small.rlim_cur = 30 * sizeof(core::ValueEntry);
      setrlimit(RLIMIT_FSIZE, &small);
    }
    data::collectPairs(st, 1, 1);
    setrlimit(RLIMIT_FSIZE, &before);
    if (c.fault == DiskFull) {
      EXPECT_FALSE(data::checkPair(st, 1, 1));
    } else {
      ASSERT_EQ(s.runFiles.size(), 1u);
      if (c.fault == Gone) std::filesystem::remove(s.runFiles[0]);
      else std::filesystem::resize_file(s.runFiles[0], 45 * sizeof(core::ValueEntry));
      data::PagedEntries p;
      const bool opened = data::openPagedEntries(st, p);
      EXPECT_EQ(opened, c.fault == CutShort);
      if (opened) {
        EXPECT_TRUE(f.entryIs(p, 0, 1, 7));
        EXPECT_TRUE(f.entryIs(p, 49, 0, 0));  // lost: reads as nothing
        EXPECT_TRUE(p.failed);
        data::closePagedEntries(st, p);
      }
      data::writeAbortReason(st);
    }
    EXPECT_TRUE(st.abortFlag);
    EXPECT_FALSE(st.outOfMemoryFlag);
    EXPECT_NE(f.report().find("*** Ordinex cannot calculate this statistics\r\n    " + std::string(c.reason)),
              std::string::npos)
        << f.report();
    const std::vector<std::string> files = s.runFiles;
    data::releaseToMark(st, st.memory.mark);
    for (const std::string& path : files) EXPECT_FALSE(std::filesystem::exists(path));
    st.abortFlag = false;
    s.runLimit = 0;
    data::collectPairs(st, 1, 1);
    EXPECT_EQ(s.pairCount(), 50);
  }
}

}  // namespace
