// Sorting, ranking, filtering and medians of the value store, and the record sort.
// Expected values are worked out by hand (ranks, tie sums, medians) or, for the
// larger sorts, compared with std::sort of the same entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/data_state.h"
#include "numeric/ranking.h"
#include "numeric/sorting.h"

namespace {

using core::ValueEntry;

struct Fixture {
  core::ValueStore store;
  explicit Fixture(std::vector<ValueEntry> entries) { store.entries = std::move(entries); }
  std::vector<double> column(int c) const {
    std::vector<double> v;
    for (const auto& e : store.entries) v.push_back(c == 1 ? e.first : e.second);
    return v;
  }
};

std::vector<std::pair<double, double>> pairsOf(const std::vector<ValueEntry>& v) {
  std::vector<std::pair<double, double>> out;
  for (const auto& e : v) out.emplace_back(e.first, e.second);
  return out;
}

TEST(RankColumn, MeanRanksForTiesAndTieCorrection) {
  // Column 2 tags each entry so we can see pairs stay together.
  Fixture f({{3, 1}, {1, 2}, {2, 3}, {2, 4}});
  EXPECT_EQ(numeric::rankColumn(f.store, 1, {}), 6);  // tie sum: one pair tied, 2^3 - 2
  EXPECT_EQ(f.column(1), (std::vector<double>{1, 2.5, 2.5, 4}));
  EXPECT_EQ(f.column(2)[0], 2);
  EXPECT_EQ(f.column(2)[3], 1);
  EXPECT_EQ(f.store.sortedBy, 1);
}

TEST(RankColumn, EachColumnSortedByItself) {
  Fixture f({{3, 10}, {1, 40}, {2, 30}, {2, 20}, {2, 40}});
  EXPECT_EQ(numeric::rankColumn(f.store, 1, {}), 24);  // three tied 2s: 27 - 3
  EXPECT_EQ(numeric::rankColumn(f.store, 2, {}), 6);
  // By y: 10, 20, 30, 40, 40 -> ranks 1, 2, 3, 4.5, 4.5; the x ranks travel along.
  EXPECT_EQ(f.column(2), (std::vector<double>{1, 2, 3, 4.5, 4.5}));
  const std::vector<double> x = f.column(1);
  EXPECT_EQ(x[0], 5);  // x = 3
  EXPECT_EQ(x[1], 3);  // x = 2 with y = 20
  EXPECT_EQ(x[2], 3);  // x = 2 with y = 30
  EXPECT_EQ(std::min(x[3], x[4]), 1);  // x = 1 and x = 2 share the tied y = 40
  EXPECT_EQ(std::max(x[3], x[4]), 3);
  EXPECT_EQ(f.store.sortedBy, 2);
}

// The store's own sort column saves a second sort only for the same column and the
// same collection, whoever sorted it last.
TEST(SortValueStore, SortColumnHoldsOnlyForTheSameColumnAndTheSameCollection) {
  Fixture f({{2, 1}, {1, 2}});
  numeric::sortValueStore(f.store, 1, {});
  EXPECT_EQ(f.column(1), (std::vector<double>{1, 2}));
  f.store.entries = {{9, 0}, {8, 0}};  // stand-in for a stale order
  numeric::sortValueStore(f.store, 1, {});
  EXPECT_EQ(f.column(1), (std::vector<double>{9, 8}));  // skipped: marked as sorted by 1
  numeric::sortValueStore(f.store, 2, {});
  f.store.sortedBy = 0;  // what a new collection does
  numeric::sortValueStore(f.store, 1, {});
  EXPECT_EQ(f.column(1), (std::vector<double>{8, 9}));

  // Sorted by column 2 in between: column 1 is sorted again.
  Fixture g({{1, 2}, {2, 1}});
  numeric::sortValueStore(g.store, 1, {});
  numeric::sortValueStore(g.store, 2, {});
  EXPECT_EQ(g.column(1), (std::vector<double>{2, 1}));
  numeric::sortValueStore(g.store, 1, {});
  EXPECT_EQ(g.column(1), (std::vector<double>{1, 2}));
}

TEST(SortValueStore, AgreesWithStdSortOnAwkwardInputs) {
  std::mt19937 gen(7);
  std::vector<std::vector<ValueEntry>> inputs;
  std::vector<ValueEntry> v;
  for (int i = 0; i < 20000; ++i) v.push_back({double(gen() % 50), double(i)});
  inputs.push_back(v);  // many ties
  v.clear();
  for (int i = 0; i < 70000; ++i) v.push_back({double(i), double(i)});
  inputs.push_back(v);  // already sorted, past the 16-bit index range
  std::reverse(v.begin(), v.end());
  inputs.push_back(v);
  inputs.push_back(std::vector<ValueEntry>(5000, {1.5, 2.5}));  // all equal
  inputs.push_back({});
  inputs.push_back({{-1, 0}});
  for (auto& in : inputs) {
    Fixture f(in);
    numeric::sortValueStore(f.store, 1, {});
    auto byFirst = [](const ValueEntry& a, const ValueEntry& b) {
      return a.first < b.first || (a.first == b.first && a.second < b.second);
    };
    auto got = f.store.entries;
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end(),
                               [](const ValueEntry& a, const ValueEntry& b) {
                                 return a.first < b.first;
                               }));
    std::sort(got.begin(), got.end(), byFirst);
    std::sort(in.begin(), in.end(), byFirst);
    EXPECT_EQ(pairsOf(got), pairsOf(in)) << "the entries, pairs included, must be a permutation";
  }
}

// The radix sort gives what a stable sort by the column gives, for values of
// every sign and size, -0 before 0 next to it, both columns, an odd number of
// passes that do anything (the result copied back) and none at all.
TEST(RadixSortValueStore, AsAStableSortByTheColumn) {
  std::mt19937 gen(3);
  std::vector<std::vector<ValueEntry>> inputs;
  std::vector<ValueEntry> v;
  for (int i = 0; i < 30000; ++i) {
    const double x = (double(gen() % 2001) - 1000) / 8;  // many ties, both signs
    v.push_back({x == 0 && i % 2 ? -0.0 : x, double(i)});
  }
  inputs.push_back(v);
  v.clear();
  std::mt19937_64 wide(5);
  for (int i = 0; i < 5000; ++i)  // 53-bit mantissas of every exponent: all four passes move
    v.push_back({std::ldexp(double((wide() >> 11) | 1), int(wide() % 400) - 250), double(i)});
  inputs.push_back(v);
  v.clear();
  for (int i = 0; i < 3000; ++i) v.push_back({double(gen() % 7), double(i)});
  inputs.push_back(v);  // small whole numbers: one pass moves entries, copied back
  inputs.push_back(std::vector<ValueEntry>(100, {2.5, 1}));  // no pass moves anything
  inputs.push_back({});
  for (int column : {1, 2}) {
    for (auto in : inputs) {
      if (column == 2)
        for (auto& e : in) std::swap(e.first, e.second);
      Fixture f(in);
      std::vector<ValueEntry> scratch(in.size());
      numeric::radixSortValueStore(f.store, column, scratch.data(), {});
      EXPECT_EQ(f.store.sortedBy, column);
      const auto key = [column](const ValueEntry& e) { return column == 1 ? e.first : e.second; };
      std::stable_sort(in.begin(), in.end(), [&](const ValueEntry& a, const ValueEntry& b) {
        const double ka = key(a), kb = key(b);
        return ka < kb || (ka == 0 && kb == 0 && std::signbit(ka) && !std::signbit(kb));
      });
      ASSERT_EQ(f.store.entries.size(), in.size());
      for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(std::memcmp(&f.store.entries[i], &in[i], sizeof(ValueEntry)), 0) << column << " " << i;
    }
  }
}

TEST(KeepFilters, DropEntriesAndForgetTheOrder) {
  Fixture f({{1, 1}, {3, 2}, {2, 3}, {3, 4}, {1, 5}});
  numeric::sortValueStore(f.store, 2, {});
  numeric::keepTwoCodes(f.store, 1, 2);
  EXPECT_EQ(f.store.pairCount(), 3);
  // Entry 2 took the last one's place; entry 4, by then the last, was dropped.
  EXPECT_EQ(f.column(2), (std::vector<double>{1, 5, 3}));
  EXPECT_EQ(f.store.sortedBy, 0);
  numeric::sortValueStore(f.store, 2, {});
  EXPECT_EQ(f.column(2), (std::vector<double>{1, 3, 5}));

  Fixture g({{0, 1}, {5, 2}, {2, 3}, {-1, 4}, {4, 5}, {3, 6}});
  numeric::keepRange(g.store, 2, 4);
  std::vector<double> kept = g.column(1);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<double>{2, 3, 4}));
}

TEST(MedianOfColumn, OddEvenEmpty) {
  Fixture even({{4, 0}, {2, 0}, {1, 0}, {3, 0}});
  EXPECT_EQ(numeric::medianOfColumn(even.store, 1, {}), 2.5);
  Fixture odd({{0, 5}, {0, 1}, {0, 3}});
  EXPECT_EQ(numeric::medianOfColumn(odd.store, 2, {}), 3);
  EXPECT_EQ(odd.store.sortedBy, 2);
  Fixture none({});
  EXPECT_EQ(numeric::medianOfColumn(none.store, 1, {}), core::blankValue);
}

numeric::Record textRecord(const char* key, double tag) {
  numeric::Record r{};
  char b[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::memcpy(b, key, std::min<size_t>(8, std::strlen(key)));
  std::memcpy(&r[1], b, 8);
  r[0] = tag;
  return r;
}

TEST(SortRecords, NumericKeysSubrangeAndReverse) {
  numeric::RecordTable t;
  const double keys[] = {5, 3, 9, 1, 7, 3};
  for (int i = 0; i < 6; ++i) t.records.push_back({double(i + 1), keys[i], 0, 0, 0, 0, 0, -keys[i]});
  numeric::sortRecords(t, 2, 5, 2, true);  // records 2..5 only
  std::vector<double> k;
  for (auto& r : t.records) k.push_back(r[1]);
  EXPECT_EQ(k, (std::vector<double>{5, 1, 3, 7, 9, 3}));
  for (auto& r : t.records) EXPECT_EQ(r[7], -r[1]) << "records move whole";
  numeric::sortRecords(t, 1, 6, 8, true);  // by field 8 ascending = key descending
  numeric::reverseRecords(t, 6);
  k.clear();
  for (auto& r : t.records) k.push_back(r[1]);
  EXPECT_EQ(k, (std::vector<double>{1, 3, 3, 5, 7, 9}));
}

TEST(SortRecords, TextKeysInByteOrder) {
  numeric::RecordTable t;
  for (const char* s : {"apple", "Banana", "b", "APPLE", "Apple", "apples"})
    t.records.push_back(textRecord(s, double(t.records.size() + 1)));
  numeric::sortRecords(t, 1, 6, 2, false);
  std::vector<double> order;
  for (auto& r : t.records) order.push_back(r[0]);
  // APPLE, Apple, Banana, apple, apples, b: upper case first, then byte by byte.
  EXPECT_EQ(order, (std::vector<double>{4, 5, 2, 1, 6, 3}));
}

// A sort tells its phases, in order, and a store already in order tells nothing.
TEST(SortValueStore, ProgressHearsSortThenWaitOnlyWhenItSorts) {
  Fixture f({{2, 0}, {1, 0}});
  std::vector<std::string> heard;
  const numeric::SortProgress progress = [&](const char* phase) { heard.push_back(phase); };
  numeric::sortValueStore(f.store, 1, progress);
  EXPECT_EQ(heard, (std::vector<std::string>{"SORT  ", "WAIT  "}));
  heard.clear();
  EXPECT_EQ(numeric::medianOfColumn(f.store, 1, progress), 1.5);
  EXPECT_EQ(numeric::rankColumn(f.store, 1, progress), 0);
  EXPECT_TRUE(heard.empty());
  numeric::rankColumn(f.store, 2, progress);
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
