/*
 * Sorts, filters and takes medians of the value store, and sorts the record table. Both store
 * sorts skip the work when store.sortedBy already names the column and record the column when
 * done. keepEntries clears it to 0 once an entry is dropped, so a sort after a filter runs again.
 * Record numbers are 1-based and are mapped to vector positions by subtracting one.
 */
#include "numeric/sorting.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/constants.h"
#include "numeric/quicksort.h"

namespace numeric {

namespace {

double& columnOf(core::ValueEntry& e, int column) { return column == 1 ? e.first : e.second; }

// Drops, by moving the last entry over it, every entry whose column-1 value fails keep.
template <class Keep>
void keepEntries(core::ValueStore& store, const Keep& keep) {
  auto& v = store.entries;
  const int64_t kept = keepInPlace(
      int64_t(v.size()), [&](int64_t i) { return v[size_t(i)]; },
      [&](int64_t i, const core::ValueEntry& e) { v[size_t(i)] = e; }, keep);
  // When nothing was dropped the order is untouched, so sortedBy stays as it was.
  if (size_t(kept) == v.size()) return;
  v.resize(size_t(kept));
  // Moving the last entry into gaps breaks any order; 0 makes the next sort run again.
  store.sortedBy = 0;
}

// The 8 bytes of a field read so that integer order is byte order.
uint64_t textKey(double field) {
  unsigned char b[8];
  std::memcpy(b, &field, 8);
  uint64_t k = 0;
  // Bytes are shifted in memory order, so the first byte is the most significant and comparing
  // keys compares the 8 bytes left to right.
  for (unsigned char c : b) k = (k << 8) | c;
  return k;
}

}  // namespace

void sortValueStore(core::ValueStore& store, int column, const SortProgress& progress) {
  if (store.sortedBy == column) return;
  if (progress) progress("SORT  ");
  auto& v = store.entries;
  detail::quicksort(
      0, int64_t(v.size()) - 1, [&](int64_t i) { return columnOf(v[size_t(i)], column); },
      [](double a, double b) { return a < b; },
      [&](int64_t i, int64_t j) { std::swap(v[size_t(i)], v[size_t(j)]); });
  if (progress) progress("WAIT  ");
  store.sortedBy = uint8_t(column);
}

namespace {

// The bits of a double as an unsigned key in the order of the values.
inline uint64_t orderKey(double x) {
  uint64_t b;
  std::memcpy(&b, &x, 8);
  // Negative values have all bits flipped, so larger magnitudes give smaller keys; non-negative
  // ones get the sign bit set, so they sort above every negative. -0 becomes 0x7FFF...FFFF, just
  // below the 0x8000...0000 of +0.
  return (b >> 63) ? ~b : b | (uint64_t(1) << 63);
}

}  // namespace

void radixSortValueStore(core::ValueStore& store, int column, core::ValueEntry* scratch,
                         const SortProgress& progress) {
  if (store.sortedBy == column) return;
  if (progress) progress("SORT  ");
  const size_t n = store.entries.size();
  core::ValueEntry* from = store.entries.data();
  core::ValueEntry* to = scratch;
  const auto keyOf = [column](const core::ValueEntry& e) {
    return orderKey(column == 1 ? e.first : e.second);
  };
  // Sixteen bits a pass from the lowest; a pass in which every key has the
  // same digit moves nothing and is left out.
  std::vector<uint32_t> start(65536);
  for (int shift = 0; shift < 64; shift += 16) {
    std::fill(start.begin(), start.end(), 0);
    for (size_t i = 0; i < n; ++i) ++start[(keyOf(from[i]) >> shift) & 0xffff];
    // One bucket holding all n entries means this digit is the same everywhere, so the pass is
    // skipped without swapping buffers; an empty store skips all four passes.
    if (std::find(start.begin(), start.end(), uint32_t(n)) != start.end()) continue;
    uint32_t at = 0;
    // Counts become starting offsets: counts 2, 0, 3 give starts 0, 2, 2.
    for (uint32_t& s : start) at += std::exchange(s, at);
    // Entries are written in input order within each bucket, which keeps the sort stable from pass
    // to pass.
    for (size_t i = 0; i < n; ++i) to[start[(keyOf(from[i]) >> shift) & 0xffff]++] = from[i];
    std::swap(from, to);
  }
  // After an odd number of performed passes the result sits in scratch and is copied back.
  if (from != store.entries.data()) std::copy(from, from + n, store.entries.data());
  if (progress) progress("WAIT  ");
  store.sortedBy = uint8_t(column);
}

void keepRange(core::ValueStore& store, int16_t low, int16_t high) {
  keepEntries(store, [&](double x) { return inRange(x, low, high); });
}

void keepTwoCodes(core::ValueStore& store, int16_t g1, int16_t g2) {
  keepEntries(store, [&](double x) { return isEitherCode(x, g1, g2); });
}

double medianOfSortedColumn(const core::ValueStore& store, int column) {
  return medianOfSorted(store.pairCount(), [&](int64_t i) {
    const core::ValueEntry& e = store.at(int32_t(i));
    return column == 1 ? e.first : e.second;
  });
}

double medianOfColumn(core::ValueStore& store, int column, const SortProgress& progress) {
  // An empty store returns before sorting, so progress is not told.
  if (store.pairCount() == 0) return core::blankValue;
  sortValueStore(store, column, progress);
  return medianOfSortedColumn(store, column);
}

void sortRecords(RecordTable& table, int first, int last, int sortField, bool numericKeys) {
  auto& r = table.records;
  const size_t f = size_t(sortField - 1);
  // Record numbers first..last are 1-based; the vector is 0-based.
  auto swapItems = [&](int64_t i, int64_t j) { std::swap(r[size_t(i - 1)], r[size_t(j - 1)]); };
  if (numericKeys)
    detail::quicksort(
        first, last, [&](int64_t i) { return r[size_t(i - 1)][f]; },
        [](double a, double b) { return a < b; }, swapItems);
  else
    detail::quicksort(
        first, last, [&](int64_t i) { return textKey(r[size_t(i - 1)][f]); },
        [](uint64_t a, uint64_t b) { return a < b; }, swapItems);
}

void reverseRecords(RecordTable& table, int n) {
  // Swaps record i with record n + 1 - i; for odd n the middle record stays, e.g. n = 5 swaps 1
  // with 5 and 2 with 4.
  for (int i = 1; i <= n / 2; ++i) std::swap(table.at(i), table.at(n + 1 - i));
}

}  // namespace numeric
