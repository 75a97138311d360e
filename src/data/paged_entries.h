// The entries of a collection that went to disk unsorted (store.runUnsorted),
// read and rewritten in place through a few pages held in memory. The store's
// own filter and partition sort run over them step for step as they run over
// memory, so they leave the entries in the very order memory would.
#pragma once
#include <cstdint>
#include <vector>

#include "core/program_state.h"

namespace data {

struct PagedEntries {
  struct Page {
    int64_t number = -1;  // -1: holds no page yet
    bool dirty = false;
    uint64_t lastUse = 0;
    std::vector<core::ValueEntry> entries;
  };
  int fd = -1;
  int64_t count = 0;         // entries in the file
  size_t pageEntries = 0;
  std::vector<Page> pages;
  std::vector<int32_t> held;  // page number -> its slot in pages, -1 when not held
  uint64_t uses = 0;
  int64_t misses = 0;
  size_t charged = 0;
  bool failed = false;           // a page could not be read or written (store.runError)
  core::ValueEntry lost{0, 0};   // what every entry reads once failed or interrupted
};

// Opens the store's one unsorted run file. The pages come from the budget
// (no more than store.runLimit entries, where that is set). False, with the
// abort flag set, when not even one entry fits (out-of-memory flag) or the
// file cannot be opened (store.runError).
bool openPagedEntries(core::ProgramState& st, PagedEntries& p);

// Entry i (from 0). After a read or write error or Escape, which set the
// abort flag, every entry reads as `lost` and writes go nowhere, so a sort
// under way runs out quickly.
core::ValueEntry pagedEntry(core::ProgramState& st, PagedEntries& p, int64_t i);
void setPagedEntry(core::ProgramState& st, PagedEntries& p, int64_t i, const core::ValueEntry& e);

// Sorts entries 0..n-1 ascending by column 1 or 2 with the store's partition
// sort, so that tied values end where the store in memory leaves them.
void sortPagedEntries(core::ProgramState& st, PagedEntries& p, int64_t n, int column);

// Closes the file and gives the pages back to the budget; changed pages not
// yet written are dropped, since the file goes with the pair.
void closePagedEntries(core::ProgramState& st, PagedEntries& p);

}  // namespace data
