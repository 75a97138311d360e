// Sorting, filtering and the median of the value store, and the sort of
// the 64-byte record table that frequency and group procedures build.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/program_state.h"

namespace numeric {

// What the sorts remember between calls. The column a value store is sorted by
// is kept with the store itself (ValueStore::sortedBy).
struct SortState {
  bool showSortIndicator = true;  // the simulation turns it off while it resamples
  double tieCorrection = 0;       // sum of t^3 - t over the ties of the last rankColumn
  uint8_t sortField = 2;          // key field of the records, 1..8
  bool numericKeys = true;        // false: keys compare as 8-byte texts in byte order
};

// Up to 250 records of eight 8-byte fields, numbered from 1.
using Record = std::array<double, 8>;
struct RecordTable {
  std::vector<Record> records;  // records[n - 1] is record n
  Record& at(int n) { return records[size_t(n - 1)]; }
};

// Sorts the store's entries ascending by column 1 or 2, pairs kept together,
// unless it is already sorted by that column. Shows "SORT  " and then "WAIT  " in
// the activity indicator while ss.showSortIndicator is on.
void sortValueStore(core::ProgramState& st, SortState& ss, int column);

// Keep the entries whose column-1 value lies in [low, high], resp. equals g1 or g2.
// Dropped entries are replaced by the last one, so the store is no longer sorted.
void keepRange(core::ValueStore& store, int16_t low, int16_t high);
void keepTwoCodes(core::ValueStore& store, int16_t g1, int16_t g2);

// The median of a column of a store sorted by that column; blankValue when empty.
double medianOfSortedColumn(const core::ValueStore& store, int column);
// Sorts by the column and returns its median; blankValue for an empty store.
double medianOfColumn(core::ProgramState& st, SortState& ss, int column);

// Sorts records first..last ascending by field sortField (1..8), as doubles when
// numericKeys, else as 8-character texts in byte order.
void sortRecords(RecordTable& table, int first, int last, int sortField, bool numericKeys);
inline void sortRecords(RecordTable& table, const SortState& ss, int first, int last) {
  sortRecords(table, first, last, ss.sortField, ss.numericKeys);
}

// Reverses records 1..n (a descending order after an ascending sort).
void reverseRecords(RecordTable& table, int n);

}  // namespace numeric
