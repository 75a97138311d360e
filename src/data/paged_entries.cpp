/*
 * Sorts the entries of the first run file through a few pages held in memory. A table maps each
 * page number to its slot, and on a miss the least recently used slot is written back when dirty
 * and then refilled. openPagedEntries sizes and charges the pages, and closePagedEntries returns
 * the charge. After a failed transfer or an interrupt, reads yield p.lost and writes are dropped.
 */
#include "data/paged_entries.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "data/memory.h"
#include "data/sorted_runs.h"
#include "numeric/quicksort.h"
#include "report/indicator.h"

namespace data {

namespace {

// A page holds this many entries at most, fewer when the budget is short.
constexpr size_t largestPage = 8192;
// Escape is polled once every this many pages read.
constexpr int64_t pollPages = 256;

constexpr size_t entryBytes = sizeof(core::ValueEntry);

void fail(core::ProgramState& st, PagedEntries& p, const char* what, int error) {
  p.failed = st.abortFlag = true;
  sortFileFailed(st.data.store, what, error);
}

bool transfer(PagedEntries& p, PagedEntries::Page& page, bool write) {
  // The last page may be partial: with 8192 entries a page and a count of 20000, page 2 starts at
  // 16384 and moves 3616 entries.
  const int64_t first = page.number * int64_t(p.pageEntries);
  const size_t bytes = size_t(std::min<int64_t>(int64_t(p.pageEntries), p.count - first)) * entryBytes;
  char* data = reinterpret_cast<char*>(page.entries.data());
  for (size_t done = 0; done < bytes;) {
    const off_t at = off_t(first) * off_t(entryBytes) + off_t(done);
    const ssize_t n = write ? pwrite(p.fd, data + done, bytes - done, at)
                            : pread(p.fd, data + done, bytes - done, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero-byte transfer means the file ended early; errno is set so the failure report has a
      // cause.
      if (n == 0) errno = EIO;  // the file is shorter than its entries
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// The page holding entry i, read in over the least recently used one; null
// once failed or interrupted.
PagedEntries::Page* pageOf(core::ProgramState& st, PagedEntries& p, int64_t i) {
  if (p.failed || st.abortFlag) return nullptr;
  const int64_t number = i / int64_t(p.pageEntries);
  int32_t slot = p.held[size_t(number)];
  if (slot < 0) {
    // The first miss and every 256th after it show the indicator and then check whether Escape
    // raised the abort flag.
    if (p.misses++ % pollPages == 0) {
      report::showBusyIndicator(st, "SORT  ");
      if (st.abortFlag) return nullptr;
    }
    slot = 0;
    for (size_t k = 1; k < p.pages.size(); ++k)
      if (p.pages[k].lastUse < p.pages[size_t(slot)].lastUse) slot = int32_t(k);
    PagedEntries::Page& page = p.pages[size_t(slot)];
    if (page.number >= 0) {
      if (page.dirty && !transfer(p, page, true)) {
        fail(st, p, "written", errno);
        return nullptr;
      }
      // The evicted page's table entry is cleared before the slot is reused, so a later access to
      // that page misses and reads it back.
      p.held[size_t(page.number)] = -1;
    }
    page.number = number;
    page.dirty = false;
    if (!transfer(p, page, false)) {
      page.number = -1;
      fail(st, p, "read", errno);
      return nullptr;
    }
    p.held[size_t(number)] = slot;
  }
  PagedEntries::Page& page = p.pages[size_t(slot)];
  page.lastUse = ++p.uses;
  return &page;
}

}  // namespace

bool openPagedEntries(core::ProgramState& st, PagedEntries& p) {
  auto& s = st.data.store;
  p.count = s.runEntries;
  size_t free = memoryForUse(st);
  // Room for the table of pages held first, as if every page were one entry.
  const size_t table = (size_t(p.count) + 1) * sizeof(int32_t);
  free = free > table ? free - table : 0;
  size_t room = std::min(free / entryBytes, size_t(std::max<int64_t>(p.count, 1)));
  if (s.runLimit > 0) room = std::min(room, size_t(s.runLimit));
  // About eight pages share the room: with room 40000, pages hold 5000 entries and 8 are made;
  // with room 5, pages hold 1 entry and 5 are made.
  p.pageEntries = std::clamp<size_t>(room / 8, 1, largestPage);
  const size_t pageCount = room / p.pageEntries;
  // The table is charged as count / pageEntries + 1 slots, never fewer than the pages held maps.
  const size_t bytes = pageCount * p.pageEntries * entryBytes + (size_t(p.count) / p.pageEntries + 1) * sizeof(int32_t);
  // With no room for even one page, the out-of-memory flag is set and nothing has been charged.
  if (pageCount == 0 || !chargeMemory(st, bytes)) {
    st.abortFlag = st.outOfMemoryFlag = true;
    return false;
  }
  p.charged = bytes;
  p.fd = s.runFiles.empty() ? -1 : open(s.runFiles.front().c_str(), O_RDWR | O_CLOEXEC);
  if (p.fd < 0) {
    fail(st, p, "opened", s.runFiles.empty() ? ENOENT : errno);
    closePagedEntries(st, p);
    return false;
  }
  p.held.assign(size_t((p.count + int64_t(p.pageEntries) - 1) / int64_t(p.pageEntries)), -1);
  p.pages.resize(pageCount);
  for (PagedEntries::Page& page : p.pages) page.entries.resize(p.pageEntries);
  return true;
}

core::ValueEntry pagedEntry(core::ProgramState& st, PagedEntries& p, int64_t i) {
  const PagedEntries::Page* page = pageOf(st, p, i);
  return page ? page->entries[size_t(i % int64_t(p.pageEntries))] : p.lost;
}

void setPagedEntry(core::ProgramState& st, PagedEntries& p, int64_t i, const core::ValueEntry& e) {
  PagedEntries::Page* page = pageOf(st, p, i);
  if (page == nullptr) return;
  page->entries[size_t(i % int64_t(p.pageEntries))] = e;
  page->dirty = true;
}

void sortPagedEntries(core::ProgramState& st, PagedEntries& p, int64_t n, int column) {
  numeric::detail::quicksort(
      0, n - 1,
      [&](int64_t i) {
        const core::ValueEntry e = pagedEntry(st, p, i);
        return column == 1 ? e.first : e.second;
      },
      [](double a, double b) { return a < b; },
      [&](int64_t i, int64_t j) {
        const core::ValueEntry ei = pagedEntry(st, p, i), ej = pagedEntry(st, p, j);
        setPagedEntry(st, p, i, ej);
        setPagedEntry(st, p, j, ei);
      });
}

void closePagedEntries(core::ProgramState& st, PagedEntries& p) {
  if (p.fd >= 0) close(p.fd);
  p.fd = -1;
  p.pages.clear();
  p.held.clear();
  // Clamped so that a release to an earlier mark made in between cannot make the counter wrap
  // below zero.
  st.memory.used -= std::min(st.memory.used, p.charged);
  p.charged = 0;
}

}  // namespace data
