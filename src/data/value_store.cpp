#include "data/value_store.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/case_block.h"
#include "data/case_loop.h"
#include "data/memory.h"
#include "data/pair_stream.h"
#include "data/sorted_runs.h"

namespace data {

void adviseLargePages(const void* start, size_t bytes) {
  constexpr uintptr_t large = uintptr_t(2) << 20;
  uintptr_t first = (uintptr_t(start) + large - 1) & ~(large - 1);
  uintptr_t end = (uintptr_t(start) + bytes) & ~(large - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

namespace {

// Forgets the previous collection, remembers the heap position and takes the
// first chunk. False when even that chunk does not fit. The first collection
// of a procedure sets the heap mark its end releases to; a later one gives
// back only the previous store, so memory the procedure took in between stays
// under the mark.
bool startCollection(core::ProgramState& st, bool takeChunk) {
  auto& s = st.data.store;
  removeRuns(s);
  s.runError.clear();
  if (s.inUse) {
    st.memory.used -= std::min(st.memory.used, s.chargedBytes);
    s.chargedBytes = 0;
  } else {
    st.memory.mark = takeHeapMark(st);
  }
  s.inUse = true;
  s.entries.clear();
  s.sortedBy = 0;
  s.sysMissingCount = 0;
  s.userMissingCount = 0;
  s.heapMark = takeHeapMark(st);
  if (!takeChunk) return false;
  // Room for every case at once, so a large collection is not copied as it
  // grows, but no more than the budget lets the store hold.
  const size_t cases = size_t(st.keyboardMode ? core::keyboardRows : std::max(st.data.dict.caseCount, 0));
  const size_t fit = st.memory.freeBytes() / storeChunkBytes * storeChunkEntries + storeChunkEntries;
  s.entries.reserve(std::min(cases, fit));
  adviseLargePages(s.entries.data(), s.entries.capacity() * sizeof(core::ValueEntry));
  if (!chargeMemory(st, storeChunkBytes)) {
    st.abortFlag = st.outOfMemoryFlag = true;
    return false;
  }
  s.chargedBytes = storeChunkBytes;
  return true;
}

// Appends one entry; false (flags set, nothing stored) when the chunk it
// needs cannot be taken. With `toRuns`, a store that has used up the budget
// (or holds runLimit entries) is written as a sorted run and starts again
// in the memory it had; false then only when the run cannot be written.
bool append(core::ProgramState& st, double first, double second, bool toRuns) {
  auto& s = st.data.store;
  const size_t n = s.entries.size() + 1;
  const size_t held = s.chargedBytes / storeChunkBytes * storeChunkEntries;
  const bool full = toRuns && s.runLimit > 0 && n > size_t(s.runLimit);
  if (n >= held || full) {
    if (!full && chargeMemory(st, storeChunkBytes)) {
      s.chargedBytes += storeChunkBytes;
    } else if (toRuns && n > 1) {
      if (!writeRun(st)) {
        st.abortFlag = true;
        return false;
      }
    } else {
      st.abortFlag = st.outOfMemoryFlag = true;
      return false;
    }
  }
  s.entries.push_back({first, second});
  return true;
}

// A collection that went to disk writes its last run and gives its memory
// back, so the merge and the procedure have the budget.
void finishRuns(core::ProgramState& st) {
  auto& s = st.data.store;
  if (!s.onDisk() || st.abortFlag) return;
  if (!s.entries.empty() && !writeRun(st)) {
    st.abortFlag = true;
    return;
  }
  std::vector<core::ValueEntry>().swap(s.entries);
  st.memory.used -= std::min(st.memory.used, s.chargedBytes);
  s.chargedBytes = 0;
}

}  // namespace

void collectValues(core::ProgramState& st, int v) {
  auto& d = st.data;
  auto& s = d.store;
  if (startCollection(st, true)) {
    if (st.keyboardMode) {
      // A row with no value at all was never typed: it is no case.
      for (int r = 1; r <= core::keyboardRows; ++r) {
        const auto& row = d.keyboard.rows[size_t(r)];
        const double x = row[size_t(v - core::keyboardVar1)];
        if (x != core::systemMissing) {
          if (!append(st, x, 0.0, false)) break;
        } else if (row[size_t(core::keyboardVar2 - v)] != core::systemMissing) {
          ++s.sysMissingCount;
        }
      }
    } else {
      forEachSelectedCase(st, [&](const char* row, int) {
        const double x = valueInRow(row, size_t(v));
        if (x == core::systemMissing) ++s.sysMissingCount;
        else if (x == d.dict.variables[v].missingValue) ++s.userMissingCount;
        else return append(st, x, 0.0, false);
        return true;
      });
    }
  }
  showPairWait(st);
  s.printDecimalsX = d.dict.variables[v].decimals;
}

void collectPairs(core::ProgramState& st, int x, int y) {
  auto& d = st.data;
  auto& s = d.store;
  const auto& vars = d.dict.variables;
  if (!startCollection(st, pairReadable(st, x, y))) return;
  forEachValidPair(
      st, x, y,
      [&](int32_t, double a, double b) {
        return !s.keep.keeps(a) || append(st, a, b, s.runColumn != 0);
      },
      [&] { ++s.sysMissingCount; });
  finishRuns(st);
  showPairWait(st);
  s.printDecimalsX = vars[size_t(pairVariableX(st, x))].decimals;
  s.printDecimalsY = vars[size_t(pairVariableY(st, y))].decimals;
}

void replaceByDifferences(core::ValueStore& store) {
  for (core::ValueEntry& e : store.entries) {
    const double d = e.first - e.second;
    e.first = d;
    e.second = std::fabs(d);
  }
  store.sortedBy = 0;
}

std::vector<int32_t> pairCaseNumbers(core::ProgramState& st, int x, int y) {
  std::vector<int32_t> numbers;
  forEachValidPair(
      st, x, y,
      [&](int32_t number, double, double) {
        numbers.push_back(number);
        return true;
      },
      [] {});
  return numbers;
}

}  // namespace data
