// The two-way table of a pair's values: rows are the distinct x values, columns
// the distinct y values, at most 250 of each. The crosstab prints it; the
// concordance coefficients count their pairs from it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/data_state.h"
#include "numeric/distributions.h"

namespace procedures {

inline constexpr int crosstabMaxCategories = 250;

// Counts are 32-bit: a category of a large file passes 65 535 cases.
struct CrosstabTable {
  std::vector<double> rowValues, columnValues;  // R and C values, in table order
  // n(i, j) at (i - 1) * maxCategories + j - 1. A row is cleared as it is made,
  // so a table of a few rows touches a few pages of its 250 KB, not all.
  std::unique_ptr<uint32_t[]> counts;
  int rowsCleared = 0;
  std::vector<uint32_t> rowTotals, columnTotals;
  int32_t pairCount = 0;  // N: every pair of the store, those left out of a full table too
  // Where the codes 0 to 255 stand among the values (-1: not there), so the
  // usual small whole codes are found without a search.
  std::array<int16_t, 256> rowOfCode, columnOfCode;
  int rows() const { return int(rowValues.size()); }
  int columns() const { return int(columnValues.size()); }
  uint32_t count(int i, int j) const {
    return counts[size_t(i - 1) * crosstabMaxCategories + size_t(j - 1)];
  }
  uint32_t& count(int i, int j) {
    return counts[size_t(i - 1) * crosstabMaxCategories + size_t(j - 1)];
  }
};

// Empties the table for a new pair of variables; its memory is kept.
void startCrosstab(CrosstabTable& table);

// Counts the pair (x, y) into the table, values in order of first appearance.
// In the inter-rater form a value new to either rater becomes both a row and a
// column, so rows and columns hold the same values in the same order. A pair
// whose new value finds no room is left out of the counts but not out of N;
// false then.
bool addCrosstabPair(CrosstabTable& table, double x, double y, bool interRater);

// Counts the pair (x, x) of a variable with itself in the rows alone: such a
// table's counts lie on its diagonal, so the row totals hold them all. False,
// as addCrosstabPair, when a new value finds no room.
bool addCrosstabValue(CrosstabTable& table, double x);

// Fills the table from the store's pairs, as addCrosstabPair does; N is every
// pair of the store. The table's memory is reused from call to call. With
// stopWhenFull the build ends at the first value that finds no room (the
// counts are then incomplete).
void buildCrosstab(CrosstabTable& table, const core::ValueStore& store, bool interRater,
                   bool stopWhenFull = false);

// True when a 251st value was met: the table cannot hold every pair.
bool tableFull(const CrosstabTable& table);

// Orders columns, then rows, ascending by value; counts and totals move along.
void sortCrosstab(CrosstabTable& table);

// The concordance sums of a sorted table that is not full.
numeric::ConcordanceCounts countConcordance(const CrosstabTable& table);

// The same sums for a table counted by addCrosstabValue, sorted or not: those
// of the pairs (x, x), every two cases with different values concordant.
numeric::ConcordanceCounts countConcordanceOfOne(const CrosstabTable& table);

}  // namespace procedures
