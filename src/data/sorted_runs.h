// A collection beyond the memory budget: the entries gathered so far are
// sorted by the store's run column and written as a run file beside
// ORDINEX.TMP, and the runs are read back in order by merging them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/program_state.h"

namespace data {

// Run files are named ORDINEX-RUN.<process id>.<six letters or digits>.
std::string runFilePrefix(long pid);
// The process id in a run file's name; 0 for a name of no run file.
long runFileOwner(const std::string& name);
// Deletes the run files in `directory` (ending with "/", or empty for the
// current one) that a process no longer running left behind, as a killed one
// does, and returns how many. Run files of a live process stay.
int removeStaleRuns(const std::string& directory);

// Says in store.runError that a sort file could not be `what` ("written",
// "read", ...) and why (the host error number); returns false.
bool sortFileFailed(core::ValueStore& store, const char* what, int error);

// A new run file of this process, open for writing, its name in `path`; null
// with the reason in store.runError when it cannot be made.
std::FILE* createRunFile(core::ProgramState& st, std::string& path);

// Sorts the in-memory entries by store.runColumn (column 1: by x, and by y
// among equal x), writes them as one more run
// file and empties them; with store.runUnsorted they are appended unsorted to
// the one run file instead. False, with store.runError saying why, when the
// file cannot be written (a new file is then removed at once).
bool writeRun(core::ProgramState& st);

// Deletes every run file of the store.
void removeRuns(core::ValueStore& store);

// The k-way merge of the run files: one buffer per run, taken from the budget.
struct RunMerge {
  struct Reader {
    std::FILE* file = nullptr;
    std::vector<core::ValueEntry> buffer;
    size_t next = 0;
  };
  std::vector<Reader> readers;
  std::vector<int> heap;  // readers with entries left, least front entry first
  int column = 2;         // 1: by x, and by y among equal x
  const std::vector<std::string>* files = nullptr;  // null: the store's runs
  size_t shareOfFree = 1;  // the buffers take at most this fraction (1/n) of the free memory
  size_t charged = 0;
  int64_t handed = 0;
  bool failed = false;
};

// Opens every run (of m.files, where set). False, with the abort flag set, when the buffers do not fit
// the budget (out-of-memory flag) or a run cannot be opened (store.runError).
bool openMerge(core::ProgramState& st, RunMerge& m);
// The next entry in ascending order of the run column; false at the end, on a
// read error (m.failed, store.runError) or after Escape.
bool nextEntry(core::ProgramState& st, RunMerge& m, core::ValueEntry& e);
// Closes the runs and gives the buffers back to the budget (the files stay).
void closeMerge(core::ProgramState& st, RunMerge& m);

// Hands every entry of the store to visit(entry) in ascending order of
// `column` (1: of x, then y) until visit returns false: the in-memory entries, which the caller
// has sorted by it, or the merged runs, which were written sorted by it. False
// when the entries could not all be read back, the abort flag then set.
template <class Visit>
bool visitInOrder(core::ProgramState& st, int column, Visit&& visit) {
  auto& s = st.data.store;
  if (!s.onDisk()) {
    for (const core::ValueEntry& e : s.entries)
      if (!visit(e)) break;
    return true;
  }
  RunMerge m;
  m.column = column;
  if (!openMerge(st, m)) return false;
  core::ValueEntry e;
  while (nextEntry(st, m, e))
    if (!visit(e)) break;
  closeMerge(st, m);
  return !m.failed && !st.abortFlag;
}

}  // namespace data
