/*
 * Spills the value store's entries to disk as run files when they outgrow memory, and reads them
 * back in order through a k-way merge. writeRun sorts the in-memory entries by the store's run
 * column and writes them to a new run file, or appends them unsorted to the first file; runFiles
 * and runEntries record what has been written. openMerge opens each run with a buffer charged to
 * the memory budget, nextEntry pops entries off a heap of readers ordered by their front entries,
 * and closeMerge closes the files and gives the charge back, called in that order. Run file names
 * carry the process id, so removeStaleRuns can find files of processes that are gone.
 */
#include "data/sorted_runs.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "data/memory.h"
#include "data/value_store.h"
#include "numeric/quicksort.h"
#include "report/indicator.h"

namespace data {

// Returns false so callers can fail with `return sortFileFailed(...)`.
bool sortFileFailed(core::ValueStore& store, const char* what, int error) {
  store.runError = std::string("a sort file could not be ") + what + ": " + std::strerror(error);
  return false;
}

namespace {

// A run is read back this many entries at a time, less when the budget is short.
constexpr size_t mergeBufferEntries = 8192;
// Escape is polled this often while the runs are merged.
constexpr int64_t mergePollEntries = int64_t(1) << 20;

// Column 2 orders by y alone; column 1 by x, and by y among equal x.
bool entryBefore(const core::ValueEntry& a, const core::ValueEntry& b, int column) {
  // E.g. column 1 puts (1,5) before (1,7) before (2,0); column 2 puts (2,0) first.
  if (column == 2) return a.second < b.second;
  return a.first < b.first || (a.first == b.first && a.second < b.second);
}

void showSorting(core::ProgramState& st) { report::showBusyIndicator(st, "SORT  "); }


// Refills a reader's buffer; false at the end of its run or on a read error.
bool refill(core::ValueStore& s, RunMerge& m, RunMerge::Reader& r) {
  // Each read asks for the buffer's full capacity, at least the `each` entries openMerge reserved.
  r.buffer.resize(r.buffer.capacity());
  const size_t got = std::fread(r.buffer.data(), sizeof(core::ValueEntry), r.buffer.size(), r.file);
  r.buffer.resize(got);
  r.next = 0;
  // A short read with no error just means the run is done; only a stream error fails the merge.
  if (got == 0 && std::ferror(r.file)) {
    m.failed = true;
    sortFileFailed(s, "read", errno);
  }
  return got > 0;
}

// The heap order: reader a's next entry comes after reader b's.
bool frontAfter(const RunMerge& m, int a, int b) {
  const auto& ra = m.readers[size_t(a)];
  const auto& rb = m.readers[size_t(b)];
  return entryBefore(rb.buffer[rb.next], ra.buffer[ra.next], m.column);
}

}  // namespace

std::string runFilePrefix(long pid) { return "ORDINEX-RUN." + std::to_string(pid) + "."; }

// E.g. "ORDINEX-RUN.1234.a1B2c3" gives 1234; "ORDINEX-RUN.1234.tmp", a missing id or a missing dot
// gives 0. Digits stop once the id reaches 1000000000.
long runFileOwner(const std::string& name) {
  const std::string head = "ORDINEX-RUN.";
  if (name.compare(0, head.size(), head) != 0) return 0;
  size_t i = head.size();
  long pid = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 1000000000L; ++i)
    pid = pid * 10 + (name[i] - '0');
  if (i == head.size() || pid <= 0 || i >= name.size() || name[i] != '.') return 0;
  // mkstemp's six letters or digits
  const std::string tail = name.substr(i + 1);
  if (tail.size() != 6) return 0;
  for (char c : tail)
    if (!std::isalnum(static_cast<unsigned char>(c))) return 0;
  return pid;
}

int removeStaleRuns(const std::string& directory) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return 0;
  std::vector<std::string> stale;
  const long self = long(getpid());
  while (const dirent* e = readdir(dir)) {
    const long pid = runFileOwner(e->d_name);
    if (pid == 0) continue;
    // A file of this process's id was left by an earlier process that had the
    // same id; another live process (EPERM: someone else's) may be merging it.
    if (pid != self && (kill(pid_t(pid), 0) == 0 || errno != ESRCH)) continue;
    // Deletion waits until the directory is closed; POSIX leaves unspecified whether readdir still
    // returns entries removed during the scan.
    stale.push_back(directory + e->d_name);
  }
  closedir(dir);
  int removed = 0;
  // Counts only the unlinks that succeeded.
  for (const std::string& path : stale) removed += unlink(path.c_str()) == 0;
  return removed;
}

std::FILE* createRunFile(core::ProgramState& st, std::string& path) {
  path = st.programDirectory + runFilePrefix(getpid()) + "XXXXXX";
  // mkstemp replaces the six X's in `path` in place, so the caller receives the real name.
  const int fd = mkstemp(path.data());
  if (fd < 0) {
    sortFileFailed(st.data.store, "created", errno);
    return nullptr;
  }
  std::FILE* f = fdopen(fd, "wb");
  // On fdopen failure the descriptor is closed and the new file removed, and null is returned.
  if (f == nullptr) {
    const int error = errno;
    close(fd);
    unlink(path.c_str());
    sortFileFailed(st.data.store, "created", error);
  }
  return f;
}

bool writeRun(core::ProgramState& st) {
  auto& s = st.data.store;
  if (s.runDifferences) replaceByDifferences(s);
  auto& v = s.entries;
  const int column = s.runColumn;
  // With runUnsorted set the entries are written in the order they were gathered.
  if (!s.runUnsorted)
    numeric::detail::quicksort(
        0, int64_t(v.size()) - 1, [&](int64_t i) { return v[size_t(i)]; },
        [column](const core::ValueEntry& a, const core::ValueEntry& b) { return entryBefore(a, b, column); },
        [&](int64_t i, int64_t j) { std::swap(v[size_t(i)], v[size_t(j)]); });
  // Unsorted runs follow one another in the one file.
  const bool appending = s.runUnsorted && !s.runFiles.empty();
  std::string path;
  std::FILE* f = nullptr;
  if (appending) {
    path = s.runFiles.front();
    f = std::fopen(path.c_str(), "ab");
    if (f == nullptr) return sortFileFailed(s, "written", errno);
  } else {
    f = createRunFile(st, path);
    if (f == nullptr) return false;
  }
  // fflush inside the test makes buffered write errors show before close; errno is saved before
  // fclose can change it.
  const bool written = std::fwrite(v.data(), sizeof(core::ValueEntry), v.size(), f) == v.size() &&
                       std::fflush(f) == 0;
  const int error = errno;
  if (std::fclose(f) != 0 || !written) {
    if (!appending) unlink(path.c_str());  // an appended file goes with the others
    // If the write succeeded, the fault lies with fclose and its errno is the reason; otherwise
    // the saved error is.
    return sortFileFailed(s, "written", written ? errno : error);
  }
  if (!appending) s.runFiles.push_back(path);
  // runEntries counts every entry on disk, whether it was appended or went into a new file.
  s.runEntries += int64_t(v.size());
  v.clear();
  return true;
}

void removeRuns(core::ValueStore& store) {
  for (const std::string& path : store.runFiles) unlink(path.c_str());
  store.runFiles.clear();
  store.runEntries = 0;
}

bool openMerge(core::ProgramState& st, RunMerge& m) {
  auto& s = st.data.store;
  const std::vector<std::string>& files = m.files ? *m.files : s.runFiles;
  const size_t k = files.size();
  // Each run gets the same buffer: e.g. if free / (k × entry size) came to 15625 entries, each
  // would be capped at 8192; a result of 0 means out of memory.
  const size_t free = memoryForUse(st) / std::max<size_t>(m.shareOfFree, 1);
  const size_t each = std::min(mergeBufferEntries, free / (k * sizeof(core::ValueEntry)));
  if (each == 0 || !chargeMemory(st, k * each * sizeof(core::ValueEntry))) {
    st.abortFlag = st.outOfMemoryFlag = true;
    return false;
  }
  // Recorded so closeMerge returns exactly what was charged.
  m.charged = k * each * sizeof(core::ValueEntry);
  m.readers.resize(k);
  for (size_t i = 0; i < k; ++i) {
    RunMerge::Reader& r = m.readers[i];
    r.file = std::fopen(files[i].c_str(), "rb");
    if (r.file == nullptr) {
      m.failed = st.abortFlag = true;
      sortFileFailed(s, "opened", errno);
      closeMerge(st, m);
      return false;
    }
    r.buffer.reserve(each);
    // A run with no entries is skipped and never joins the heap.
    if (refill(s, m, r)) m.heap.push_back(int(i));
  }
  auto later = [&m](int a, int b) { return frontAfter(m, a, b); };
  std::make_heap(m.heap.begin(), m.heap.end(), later);
  // A read error in refill sets m.failed without stopping the loop; it is acted on here, after all
  // runs are opened.
  if (m.failed) {
    st.abortFlag = true;
    closeMerge(st, m);
    return false;
  }
  return true;
}

bool nextEntry(core::ProgramState& st, RunMerge& m, core::ValueEntry& e) {
  if (m.heap.empty() || m.failed) return false;
  // Polls when handed is a multiple of 2^20, including the very first entry.
  if (m.handed % mergePollEntries == 0) {
    showSorting(st);
    if (st.abortFlag) return false;
  }
  auto later = [&m](int a, int b) { return frontAfter(m, a, b); };
  // pop_heap moves the reader with the least front entry to the back of the heap, where it is
  // read.
  std::pop_heap(m.heap.begin(), m.heap.end(), later);
  RunMerge::Reader& r = m.readers[size_t(m.heap.back())];
  e = r.buffer[r.next++];
  // The reader goes back into the heap while it has entries; at the end of its run it is dropped.
  if (r.next < r.buffer.size() || refill(st.data.store, m, r))
    std::push_heap(m.heap.begin(), m.heap.end(), later);
  else
    m.heap.pop_back();
  if (m.failed) st.abortFlag = true;
  ++m.handed;
  return !m.failed;
}

// Can be called on a partly opened merge. The charge is taken off memory.used, but never below
// zero.
void closeMerge(core::ProgramState& st, RunMerge& m) {
  for (RunMerge::Reader& r : m.readers)
    if (r.file) std::fclose(r.file);
  m.readers.clear();
  m.heap.clear();
  st.memory.used -= std::min(st.memory.used, m.charged);
  m.charged = 0;
}

}  // namespace data
