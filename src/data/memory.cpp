/*
 * Keeps the memory budget as one counter, st.memory.used: a mark records it, a release lowers it
 * and a charge raises it.
 */
#include "data/memory.h"

#include <utility>
#include <vector>

#include "data/sorted_runs.h"

namespace data {

size_t takeHeapMark(core::ProgramState& st) { return st.memory.used; }

void releaseToMark(core::ProgramState& st, size_t mark) {
  auto& store = st.data.store;
  if (store.inUse && store.heapMark >= mark) {
    std::vector<core::ValueEntry>().swap(store.entries);
    removeRuns(store);
    store.chargedBytes = 0;
    store.sortedBy = 0;
    store.inUse = false;
  }
  if (st.memory.used > mark) st.memory.used = mark;
}

bool chargeMemory(core::ProgramState& st, size_t bytes) {
  size_t free = st.memory.freeBytes();
  // Tested as a subtraction so that adding the reserve cannot overflow; with 3000 bytes free, a
  // charge of 952 fits and 953 does not.
  if (free < memoryReserve || free - memoryReserve < bytes) return false;
  st.memory.used += bytes;
  return true;
}

}  // namespace data
