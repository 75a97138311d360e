// Sorting, filtering and the median of the value store, and the sort of
// the 64-byte record table that frequency and group procedures build.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/constants.h"
#include "core/data_state.h"

namespace numeric {

// Told the phase of a sort of the value store: "SORT  " as it begins and
// "WAIT  " when it is done. Empty: nobody is told (the simulation sorts
// thousands of samples under its own indicator).
using SortProgress = std::function<void(const char* phase)>;

// Up to 250 records of eight 8-byte fields, numbered from 1.
using Record = std::array<double, 8>;
struct RecordTable {
  std::vector<Record> records;  // records[n - 1] is record n
  Record& at(int n) { return records[size_t(n - 1)]; }
};

// Sorts the store's entries ascending by column 1 or 2, pairs kept together,
// unless it is already sorted by that column (then progress hears nothing).
void sortValueStore(core::ValueStore& store, int column, const SortProgress& progress);

// The same order by column 1 or 2, but equal values keep the order they came
// in (a radix sort through `scratch`, room for as many entries as the store
// holds): faster on a large store, for callers whose results do not depend on
// the order of equal values. -0 comes before 0, next to it.
void radixSortValueStore(core::ValueStore& store, int column, core::ValueEntry* scratch,
                         const SortProgress& progress);

// Whether keepRange, resp. keepTwoCodes, keeps an entry of this column-1 value:
// the groups a collection takes, as the pair runner filters them.
inline bool inRange(double x, int16_t low, int16_t high) {
  return core::GroupKeep{core::GroupKeep::Range, double(low), double(high)}.keeps(x);
}
inline bool isEitherCode(double x, int16_t g1, int16_t g2) {
  return core::GroupKeep{core::GroupKeep::TwoCodes, double(g1), double(g2)}.keeps(x);
}

// The filter of the store over entries 0..count-1 wherever they are, reached
// through get(i) and set(i, entry): an entry that fails keep(column-1 value)
// is replaced by the last one, which is tested next. Returns the entries left.
template <class Get, class Set, class Keep>
int64_t keepInPlace(int64_t count, const Get& get, const Set& set, const Keep& keep) {
  int64_t i = 0;
  while (i < count) {
    if (keep(get(i).first)) {
      ++i;
    } else {
      set(i, get(count - 1));
      --count;
    }
  }
  return count;
}

// The median of n values in ascending order, valueAt(i) giving value i (from 1);
// blankValue when n is 0.
template <class ValueAt>
double medianOfSorted(int64_t n, const ValueAt& valueAt) {
  if (n == 0) return core::blankValue;
  if (n % 2 == 1) return valueAt(n / 2 + 1);
  return (valueAt(n / 2) + valueAt(n / 2 + 1)) / 2;
}

// Keep the entries whose column-1 value lies in [low, high], resp. equals g1 or g2.
// Dropped entries are replaced by the last one, so the store is no longer sorted.
void keepRange(core::ValueStore& store, int16_t low, int16_t high);
void keepTwoCodes(core::ValueStore& store, int16_t g1, int16_t g2);

// The median of a column of a store sorted by that column; blankValue when empty.
double medianOfSortedColumn(const core::ValueStore& store, int column);
// Sorts by the column and returns its median; blankValue for an empty store.
double medianOfColumn(core::ValueStore& store, int column, const SortProgress& progress);

// Sorts records first..last ascending by field sortField (1..8), as doubles when
// numericKeys, else as 8-character texts in byte order.
void sortRecords(RecordTable& table, int first, int last, int sortField, bool numericKeys);

// Reverses records 1..n (a descending order after an ascending sort).
void reverseRecords(RecordTable& table, int n);

}  // namespace numeric
