// Sorting, filtering and the median of the value store, and the sort of
// the 64-byte record table that frequency and group procedures build.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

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
