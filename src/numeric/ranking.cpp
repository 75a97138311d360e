/*
 * Sorts the store by the column, then overwrites that column with ranks through a reference
 * accessor; the tie sum comes from rankSortedValues.
 */
#include "numeric/ranking.h"


namespace numeric {

double rankColumn(core::ValueStore& store, int column, const SortProgress& progress) {
  sortValueStore(store, column, progress);
  auto value = [&](int64_t i) -> double& {
    core::ValueEntry& e = store.at(int32_t(i));
    return column == 1 ? e.first : e.second;
  };
  return rankSortedValues(
      store.pairCount(), value, [&](int64_t i, double rank) { value(i) = rank; });
}

}  // namespace numeric
