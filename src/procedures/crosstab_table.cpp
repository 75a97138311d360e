#include "procedures/crosstab_table.h"

#include "procedures/concordance_count.h"
#include "procedures/small_code.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace procedures {

namespace {

constexpr size_t cellCount = size_t(crosstabMaxCategories) * crosstabMaxCategories;

// Position (0-based) of value in values, appended when new and there is room;
// -1 when it is new and the table has no room for it. Small whole codes are
// looked up in `ofCode`, which holds every value of that kind in the table.
int findOrAppend(std::vector<double>& values, std::vector<uint32_t>& totals,
                 std::array<int16_t, 256>& ofCode, double value, bool& appended) {
  appended = false;
  const int code = smallWholeCode(value);
  if (code >= 0) {
    if (ofCode[size_t(code)] >= 0) return ofCode[size_t(code)];
  } else {
    for (size_t i = 0; i < values.size(); ++i)
      if (values[i] == value) return int(i);
  }
  if (int(values.size()) >= crosstabMaxCategories) return -1;
  values.push_back(value);
  totals.push_back(0);
  appended = true;
  const int at = int(values.size()) - 1;
  if (code >= 0) ofCode[size_t(code)] = int16_t(at);
  return at;
}

// Clears the counts of the rows made since the last clearing.
void clearNewRows(CrosstabTable& t) {
  for (; t.rowsCleared < t.rows(); ++t.rowsCleared)
    std::fill_n(t.counts.get() + size_t(t.rowsCleared) * crosstabMaxCategories,
                crosstabMaxCategories, 0u);
}

// Where each small whole code stands, after the values moved.
void indexCodes(const std::vector<double>& values, std::array<int16_t, 256>& ofCode) {
  ofCode.fill(-1);
  for (size_t i = 0; i < values.size(); ++i)
    if (const int code = smallWholeCode(values[i]); code >= 0 && ofCode[size_t(code)] < 0)
      ofCode[size_t(code)] = int16_t(i);
}

// Selection sort of n items by their values, the first smallest moving to each
// position in turn; swap(a, b) exchanges two positions with everything they carry.
template <class Swap>
void selectionSort(const std::vector<double>& values, const Swap& swap) {
  const size_t n = values.size();
  for (size_t p = 0; p + 1 < n; ++p) {
    size_t least = p;
    for (size_t q = p + 1; q < n; ++q)
      if (values[q] < values[least]) least = q;
    if (least != p) swap(p, least);
  }
}


}  // namespace

bool tableFull(const CrosstabTable& t) {
  return t.rows() == crosstabMaxCategories || t.columns() == crosstabMaxCategories;
}

void startCrosstab(CrosstabTable& t) {
  t.rowValues.clear();
  t.columnValues.clear();
  t.rowTotals.clear();
  t.columnTotals.clear();
  if (!t.counts) t.counts = std::make_unique_for_overwrite<uint32_t[]>(cellCount);
  t.rowsCleared = 0;
  t.pairCount = 0;
  t.rowOfCode.fill(-1);
  t.columnOfCode.fill(-1);
}

bool addCrosstabPair(CrosstabTable& t, double x, double y, bool interRater) {
  ++t.pairCount;
  // The usual pair: two small whole codes the table has met before.
  if (const int cx = smallWholeCode(x), cy = smallWholeCode(y); cx >= 0 && cy >= 0) {
    const int i = t.rowOfCode[size_t(cx)], j = t.columnOfCode[size_t(cy)];
    if (i >= 0 && j >= 0) {
      t.count(i + 1, j + 1) += 1;
      t.rowTotals[size_t(i)] += 1;
      t.columnTotals[size_t(j)] += 1;
      return true;
    }
  }
  bool appended = false;
  const int i = findOrAppend(t.rowValues, t.rowTotals, t.rowOfCode, x, appended);
  if (i < 0) return false;
  clearNewRows(t);
  if (appended && interRater) {
    // The columns may already be full while the rows are not: the new row
    // then stays without a column, as the rater's value has none.
    bool also = false;
    findOrAppend(t.columnValues, t.columnTotals, t.columnOfCode, x, also);
  }
  const int j = findOrAppend(t.columnValues, t.columnTotals, t.columnOfCode, y, appended);
  if (j < 0) return false;
  if (appended && interRater) {
    bool also = false;
    findOrAppend(t.rowValues, t.rowTotals, t.rowOfCode, y, also);
    clearNewRows(t);
  }
  t.count(i + 1, j + 1) += 1;
  t.rowTotals[size_t(i)] += 1;
  t.columnTotals[size_t(j)] += 1;
  return true;
}

bool addCrosstabValue(CrosstabTable& t, double x) {
  ++t.pairCount;
  if (const int code = smallWholeCode(x); code >= 0) {
    if (const int i = t.rowOfCode[size_t(code)]; i >= 0) {
      t.rowTotals[size_t(i)] += 1;
      return true;
    }
  }
  bool appended = false;
  const int i = findOrAppend(t.rowValues, t.rowTotals, t.rowOfCode, x, appended);
  if (i < 0) return false;
  t.rowTotals[size_t(i)] += 1;
  return true;
}

void buildCrosstab(CrosstabTable& t, const core::ValueStore& store, bool interRater,
                   bool stopWhenFull) {
  startCrosstab(t);
  for (const core::ValueEntry& e : store.entries)
    if (!addCrosstabPair(t, e.first, e.second, interRater) && stopWhenFull) break;
  t.pairCount = store.pairCount();
}

void sortCrosstab(CrosstabTable& t) {
  const int r = t.rows();
  selectionSort(t.columnValues, [&](size_t a, size_t b) {
    std::swap(t.columnValues[a], t.columnValues[b]);
    std::swap(t.columnTotals[a], t.columnTotals[b]);
    for (int i = 1; i <= r; ++i) std::swap(t.count(i, int(a) + 1), t.count(i, int(b) + 1));
  });
  selectionSort(t.rowValues, [&](size_t a, size_t b) {
    std::swap(t.rowValues[a], t.rowValues[b]);
    std::swap(t.rowTotals[a], t.rowTotals[b]);
    uint32_t* rowA = t.counts.get() + a * crosstabMaxCategories;
    uint32_t* rowB = t.counts.get() + b * crosstabMaxCategories;
    std::swap_ranges(rowA, rowA + crosstabMaxCategories, rowB);
  });
  indexCodes(t.columnValues, t.columnOfCode);
  indexCodes(t.rowValues, t.rowOfCode);
}

numeric::ConcordanceCounts countConcordance(const CrosstabTable& t) {
  numeric::ConcordanceCounts c;
  const int rows = t.rows(), cols = t.columns();
  // below[j]: the cases in column j of the rows after the current one. Each
  // cell pairs with the cells below it to the right (concordant) and below it
  // to the left (discordant); products and sums in 64 bits.
  std::array<int64_t, crosstabMaxCategories + 1> below{};
  for (int i = rows; i >= 1; --i) {
    int64_t left = 0, total = 0;
    for (int j = 1; j <= cols; ++j) total += below[size_t(j)];
    for (int j = 1; j <= cols; ++j) {
      const int64_t n = t.count(i, j);
      const int64_t right = total - left - below[size_t(j)];
      c.concordantPairs += n * right;
      c.discordantPairs += n * left;
      left += below[size_t(j)];
    }
    for (int j = 1; j <= cols; ++j) below[size_t(j)] += t.count(i, j);
  }
  for (uint32_t r : t.rowTotals) {
    c.rowTiePairs += tiePairs(r);
    c.rowTieTriples += tieTriples(r);
  }
  for (uint32_t k : t.columnTotals) {
    c.columnTiePairs += tiePairs(k);
    c.columnTieTriples += tieTriples(k);
  }
  c.smallerDimension = std::min(rows, cols);
  return c;
}

numeric::ConcordanceCounts countConcordanceOfOne(const CrosstabTable& t) {
  numeric::ConcordanceCounts c;
  int64_t before = 0;  // the cases of the values counted so far
  for (const uint32_t n : t.rowTotals) {
    c.concordantPairs += int64_t(n) * before;
    before += n;
    c.rowTiePairs += tiePairs(n);
    c.rowTieTriples += tieTriples(n);
  }
  c.columnTiePairs = c.rowTiePairs;
  c.columnTieTriples = c.rowTieTriples;
  c.smallerDimension = t.rows();
  return c;
}

}  // namespace procedures
