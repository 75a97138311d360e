/*
 * Sorts the in-memory value store by y before the rank tests. A radix sort is used when a scratch
 * buffer as large as the store can be charged to the memory budget; otherwise the store is sorted
 * in place.
 */
#include "procedures/rank_sort.h"

#include <memory>

#include "data/memory.h"
#include "data/value_store.h"
#include "numeric/sorting.h"
#include "procedures/sort_indicator.h"

namespace procedures {

void sortByYForRanks(core::ProgramState& st) {
  core::ValueStore& store = st.data.store;
  // A store on disk is left unsorted, and a store already sorted by key 2, the y values, needs no
  // work.
  if (store.onDisk() || store.sortedBy == 2) return;
  // The mark is taken before the charge so that releaseToMark gives back just this buffer's
  // charge.
  const size_t mark = data::takeHeapMark(st);
  if (data::chargeMemory(st, store.entries.size() * sizeof(core::ValueEntry))) {
    const size_t n = store.entries.size();
    auto scratch = std::make_unique_for_overwrite<core::ValueEntry[]>(n);
    data::adviseLargePages(scratch.get(), n * sizeof(core::ValueEntry));
    numeric::radixSortValueStore(store, 2, scratch.get(), sortIndicator(st));
    // The buffer is freed before its charge is released.
    scratch.reset();
    data::releaseToMark(st, mark);
    return;
  }
  numeric::sortValueStore(store, 2, sortIndicator(st));
}

}  // namespace procedures
