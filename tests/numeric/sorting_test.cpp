// Sorting, ranking, filtering and medians of the value store, and the record sort.
// Expected values are worked out by hand (ranks, tie sums, medians) or, for the
// larger sorts, compared with std::sort of the same entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include "core/constants.h"
#include "core/program_state.h"
#include "numeric/ranking.h"
#include "numeric/sorting.h"
#include "platform/script_terminal.h"
#include "screen/screen.h"

namespace {

using core::ValueEntry;

struct Fixture {
  core::ProgramState st;
  numeric::SortState ss;
  explicit Fixture(std::vector<ValueEntry> entries) {
    ss.showSortIndicator = false;
    st.data.store.entries = std::move(entries);
  }
  std::vector<double> column(int c) const {
    std::vector<double> v;
    for (const auto& e : st.data.store.entries) v.push_back(c == 1 ? e.first : e.second);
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
  numeric::rankColumn(f.st, f.ss, 1);
  EXPECT_EQ(f.column(1), (std::vector<double>{1, 2.5, 2.5, 4}));
  EXPECT_EQ(f.column(2)[0], 2);
  EXPECT_EQ(f.column(2)[3], 1);
  EXPECT_EQ(f.ss.tieCorrection, 6);  // one pair tied: 2^3 - 2
  EXPECT_EQ(f.st.data.store.sortedBy, 1);
}

TEST(RankColumn, EachColumnSortedByItself) {
  Fixture f({{3, 10}, {1, 40}, {2, 30}, {2, 20}, {2, 40}});
  numeric::rankColumn(f.st, f.ss, 1);
  EXPECT_EQ(f.ss.tieCorrection, 24);  // three tied 2s: 27 - 3
  numeric::rankColumn(f.st, f.ss, 2);
  // By y: 10, 20, 30, 40, 40 -> ranks 1, 2, 3, 4.5, 4.5; the x ranks travel along.
  EXPECT_EQ(f.column(2), (std::vector<double>{1, 2, 3, 4.5, 4.5}));
  const std::vector<double> x = f.column(1);
  EXPECT_EQ(x[0], 5);  // x = 3
  EXPECT_EQ(x[1], 3);  // x = 2 with y = 20
  EXPECT_EQ(x[2], 3);  // x = 2 with y = 30
  EXPECT_EQ(std::min(x[3], x[4]), 1);  // x = 1 and x = 2 share the tied y = 40
  EXPECT_EQ(std::max(x[3], x[4]), 3);
  EXPECT_EQ(f.ss.tieCorrection, 6);
  EXPECT_EQ(f.st.data.store.sortedBy, 2);
}

// The store's own sort column saves a second sort only for the same column and the
// same collection, whoever sorted it last.
TEST(SortValueStore, SortColumnHoldsOnlyForTheSameColumnAndTheSameCollection) {
  Fixture f({{2, 1}, {1, 2}});
  numeric::sortValueStore(f.st, f.ss, 1);
  EXPECT_EQ(f.column(1), (std::vector<double>{1, 2}));
  f.st.data.store.entries = {{9, 0}, {8, 0}};  // stand-in for a stale order
  numeric::sortValueStore(f.st, f.ss, 1);
  EXPECT_EQ(f.column(1), (std::vector<double>{9, 8}));  // skipped: marked as sorted by 1
  numeric::sortValueStore(f.st, f.ss, 2);
  f.st.data.store.sortedBy = 0;  // what a new collection does
  numeric::sortValueStore(f.st, f.ss, 1);
  EXPECT_EQ(f.column(1), (std::vector<double>{8, 9}));

  // Sorted by column 2 through another sort state: column 1 is sorted again.
  Fixture g({{1, 2}, {2, 1}});
  numeric::sortValueStore(g.st, g.ss, 1);
  numeric::SortState other;
  numeric::sortValueStore(g.st, other, 2);
  EXPECT_EQ(g.column(1), (std::vector<double>{2, 1}));
  numeric::sortValueStore(g.st, g.ss, 1);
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
    numeric::sortValueStore(f.st, f.ss, 1);
    auto byFirst = [](const ValueEntry& a, const ValueEntry& b) {
      return a.first < b.first || (a.first == b.first && a.second < b.second);
    };
    auto got = f.st.data.store.entries;
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end(),
                               [](const ValueEntry& a, const ValueEntry& b) {
                                 return a.first < b.first;
                               }));
    std::sort(got.begin(), got.end(), byFirst);
    std::sort(in.begin(), in.end(), byFirst);
    EXPECT_EQ(pairsOf(got), pairsOf(in)) << "the entries, pairs included, must be a permutation";
  }
}

TEST(KeepFilters, DropEntriesAndForgetTheOrder) {
  Fixture f({{1, 1}, {3, 2}, {2, 3}, {3, 4}, {1, 5}});
  numeric::sortValueStore(f.st, f.ss, 2);
  numeric::keepTwoCodes(f.st.data.store, 1, 2);
  EXPECT_EQ(f.st.data.store.pairCount(), 3);
  // Entry 2 took the last one's place; entry 4, by then the last, was dropped.
  EXPECT_EQ(f.column(2), (std::vector<double>{1, 5, 3}));
  EXPECT_EQ(f.st.data.store.sortedBy, 0);
  numeric::sortValueStore(f.st, f.ss, 2);
  EXPECT_EQ(f.column(2), (std::vector<double>{1, 3, 5}));

  Fixture g({{0, 1}, {5, 2}, {2, 3}, {-1, 4}, {4, 5}, {3, 6}});
  numeric::keepRange(g.st.data.store, 2, 4);
  std::vector<double> kept = g.column(1);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<double>{2, 3, 4}));
}

TEST(MedianOfColumn, OddEvenEmpty) {
  Fixture even({{4, 0}, {2, 0}, {1, 0}, {3, 0}});
  EXPECT_EQ(numeric::medianOfColumn(even.st, even.ss, 1), 2.5);
  Fixture odd({{0, 5}, {0, 1}, {0, 3}});
  EXPECT_EQ(numeric::medianOfColumn(odd.st, odd.ss, 2), 3);
  EXPECT_EQ(odd.st.data.store.sortedBy, 2);
  Fixture none({});
  EXPECT_EQ(numeric::medianOfColumn(none.st, none.ss, 1), core::blankValue);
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
  numeric::SortState ss;
  ss.numericKeys = false;
  numeric::sortRecords(t, ss, 1, 6);  // field 2 is the default key
  std::vector<double> order;
  for (auto& r : t.records) order.push_back(r[0]);
  // APPLE, Apple, Banana, apple, apples, b: upper case first, then byte by byte.
  EXPECT_EQ(order, (std::vector<double>{4, 5, 2, 1, 6, 3}));
}

// The indicator shows "SORT  " and then "WAIT  " at column 73 of row 1 in the alert
// colours with blink, and polls the keyboard: an Escape typed meanwhile aborts.
TEST(SortValueStore, IndicatorAndEscape) {
  std::deque<platform::ScriptToken> keys;
  std::string err;
  ASSERT_TRUE(platform::parseKeyScript("<Interrupt>", keys, err)) << err;
  platform::ScriptTerminal term(keys, "");
  core::ProgramState st;
  screen::initScreen(st.screen, &term, false);
  st.data.store.entries = {{2, 0}, {1, 0}};
  numeric::SortState ss;
  numeric::sortValueStore(st, ss, 1);
  EXPECT_EQ(screen::rowText(st.screen, 1).substr(72), "  WAIT  ");
  const auto& c = st.screen.colours;
  EXPECT_EQ(screen::cellAt(st.screen, 75, 1).attr, screen::attr(c.alertFg, c.alertBg) | 0x80);
  EXPECT_TRUE(st.abortFlag);

  core::ProgramState quiet;
  screen::initScreen(quiet.screen, nullptr, false);
  const std::string before = screen::rowText(quiet.screen, 1);
  quiet.data.store.entries = {{2, 0}, {1, 0}};
  ss.showSortIndicator = false;
  numeric::sortValueStore(quiet, ss, 1);
  EXPECT_EQ(screen::rowText(quiet.screen, 1), before);
  EXPECT_EQ(quiet.data.store.at(1).first, 1);
}

}  // namespace
