// Ranking a column of the value store.
#pragma once
#include <cstdint>

#include "core/data_state.h"
#include "numeric/real48.h"
#include "numeric/sorting.h"

namespace numeric {

// Replaces n values in ascending order, wherever they are, by their ranks:
// value(i) and setValue(i, rank) reach value i (from 1). Returns the tie sum.
template <class Value, class SetValue>
double rankSortedValues(int64_t n, const Value& value, const SetValue& setValue) {
  double tieSum = 0;
  int64_t p = 1;
  while (p <= n) {
    int64_t q = 1;
    const double first = value(p);
    while (p + q <= n && value(p + q) == first) ++q;
    const double tied = double(q);
    tieSum = roundReal48(tieSum + tied * tied * tied - tied);
    const double rank = double(p) + double(q - 1) / 2.0;
    for (int64_t i = p; i < p + q; ++i) setValue(i, rank);
    p += q;
  }
  return tieSum;
}

// Sorts by the column and replaces its values by their ranks, mean ranks for
// ties. Returns the tie sum, the sum of t^3 - t over the groups of t tied
// values (6-byte), which the tie corrections of the rank tests need.
double rankColumn(core::ValueStore& store, int column, const SortProgress& progress);

}  // namespace numeric
