// The nine coefficients and the pair counts behind seven of them. The direct
// O(N^2) count below is the oracle of the fast count and of the table count.
#include "../support/value_stores.h"
#include "procedures/pair_coefficient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/constants.h"
#include "numeric/distributions.h"
#include "procedures/concordance_count.h"
#include "procedures/crosstab_table.h"

namespace {

using procedures::pairCoefficient;

using testing_support::storeOf;

// Every pair compared with every other one, as the plain definition says.
numeric::ConcordanceCounts directCount(const core::ValueStore& s) {
  numeric::ConcordanceCounts c;
  const auto& e = s.entries;
  std::vector<double> xs, ys;
  for (size_t i = 0; i < e.size(); ++i) {
    int64_t kx = 0, ky = 0;
    for (size_t j = i + 1; j < e.size(); ++j) {
      if (e[i].first == e[j].first) ++c.rowTiePairs, ++kx;
      if (e[i].second == e[j].second) {
        ++c.columnTiePairs, ++ky;
      } else if (e[i].second > e[j].second) {
        if (e[i].first > e[j].first) ++c.concordantPairs;
        if (e[i].first < e[j].first) ++c.discordantPairs;
      } else {
        if (e[i].first < e[j].first) ++c.concordantPairs;
        if (e[i].first > e[j].first) ++c.discordantPairs;
      }
    }
    c.rowTieTriples += kx * (kx - 1);
    c.columnTieTriples += ky * (ky - 1);
    bool newX = true, newY = true;
    for (size_t j = 0; j < i; ++j) {
      if (e[j].first == e[i].first) newX = false;
      if (e[j].second == e[i].second) newY = false;
    }
    if (newX) xs.push_back(e[i].first);
    if (newY) ys.push_back(e[i].second);
  }
  c.smallerDimension = int32_t(std::min(xs.size(), ys.size()));
  return c;
}

void expectSameCounts(const numeric::ConcordanceCounts& a, const numeric::ConcordanceCounts& b,
                      const std::string& what) {
  EXPECT_EQ(a.concordantPairs, b.concordantPairs) << what;
  EXPECT_EQ(a.discordantPairs, b.discordantPairs) << what;
  EXPECT_EQ(a.rowTiePairs, b.rowTiePairs) << what;
  EXPECT_EQ(a.columnTiePairs, b.columnTiePairs) << what;
  EXPECT_EQ(a.rowTieTriples, b.rowTieTriples) << what;
  EXPECT_EQ(a.columnTieTriples, b.columnTieTriples) << what;
  EXPECT_EQ(a.smallerDimension, b.smallerDimension) << what;
}

numeric::ConcordanceCounts tableCount(const core::ValueStore& s) {
  procedures::CrosstabTable t;
  procedures::buildCrosstab(t, s, false);
  EXPECT_FALSE(procedures::tableFull(t));
  procedures::sortCrosstab(t);
  return procedures::countConcordance(t);
}

// Random samples with many ties in x, in y and in both, and samples of
// distinct values: the fast count, the table count and the direct count agree.
TEST(ConcordanceCount, FastAndTableCountsEqualTheDirectCount) {
  std::mt19937 gen(20240611);
  const struct {
    int n, xValues, yValues;
  } shapes[] = {{0, 1, 1},   {1, 3, 3},   {2, 2, 2},    {7, 2, 3},   {50, 3, 4},
                {200, 5, 2}, {333, 9, 9}, {400, 1, 6},  {257, 40, 7}, {300, 1000, 1000}};
  procedures::ConcordanceWork work;
  for (const auto& sh : shapes) {
    std::uniform_int_distribution<int> dx(1, sh.xValues), dy(1, sh.yValues);
    std::vector<double> x, y;
    for (int i = 0; i < sh.n; ++i) {
      x.push_back(dx(gen) * 0.5);
      y.push_back(-dy(gen));
    }
    const core::ValueStore s = storeOf(x, y);
    const auto oracle = directCount(s);
    const std::string what = "n " + std::to_string(sh.n) + ", values " +
                             std::to_string(sh.xValues) + " x " + std::to_string(sh.yValues);
    expectSameCounts(procedures::countConcordantPairs(s.entries, work), oracle, what);
    if (sh.xValues < 250) expectSameCounts(tableCount(s), oracle, what + " (table)");
  }
}

// The merge sort's inversions against every pair compared, and its order
// against std::sort: lengths about powers of two (one run left alone at the
// end of a pass), many ties, all equal, nearly sorted, -0 beside 0.
TEST(ConcordanceCount, InversionsOfTheMergeSortAreEveryPairOutOfOrder) {
  std::mt19937 gen(20261214);
  const size_t lengths[] = {0, 1, 2, 15, 16, 17, 31, 32, 33, 48, 100, 1000, 2049};
  for (size_t n : lengths)
    for (int kind = 0; kind < 5; ++kind) {
      std::vector<double> v(n);
      for (size_t i = 0; i < n; ++i) {
        switch (kind) {
          case 0: v[i] = double(gen() % 7); break;               // many ties
          case 1: v[i] = double(gen() % 100000) / 7; break;      // mostly distinct
          case 2: v[i] = 3; break;                               // all equal
          case 3: v[i] = double(i % 5 == 0 ? n - i : i); break;  // nearly sorted
          default: v[i] = i % 2 ? 0.0 : -0.0; break;             // -0 and 0 equal
        }
      }
      int64_t direct = 0;
      for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) direct += v[i] > v[j];
      std::vector<double> sorted = v, buffer(n);
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(procedures::sortCountingInversions(v, buffer), direct) << n << " kind " << kind;
      EXPECT_EQ(v, sorted) << n << " kind " << kind;
    }
}

// From parallelSortFrom values on, the sorts go on two threads: the counts and
// the order are those of one thread, at the limit and one short of it, for the
// inversions alone and for every count of the pairs (ties in x, y and both).
TEST(ConcordanceCount, TwoThreadsCountAsOne) {
  std::mt19937 gen(7);
  for (size_t n : {procedures::parallelSortFrom - 1, procedures::parallelSortFrom,
                   procedures::parallelSortFrom + 3}) {
    std::vector<double> x(n), y(n);
    for (size_t i = 0; i < n; ++i) {
      x[i] = double(gen() % 500);
      y[i] = double(gen() % 2000) / 8;
    }
    const core::ValueStore s = storeOf(x, y);
    std::vector<double> one = y, two = y, buffer(n);
    setenv("ORDINEX_THREADS", "1", 1);
    const int64_t inversionsOne = procedures::sortCountingInversions(one, buffer);
    procedures::ConcordanceWork work;
    const auto countsOne = procedures::countConcordantPairs(s.entries, work);
    setenv("ORDINEX_THREADS", "2", 1);
    EXPECT_EQ(procedures::sortCountingInversions(two, buffer), inversionsOne) << n;
    EXPECT_EQ(two, one) << n;
    expectSameCounts(procedures::countConcordantPairs(s.entries, work), countsOne,
                     "n " + std::to_string(n));
    unsetenv("ORDINEX_THREADS");
  }
}

// 249 distinct values keep the table; 250 fill it and the pairs are counted
// directly. Both give the counts of the direct definition, and the sample with
// 300 distinct values too.
TEST(PairCoefficient, TableLimitSwitchesToTheDirectCount) {
  for (int distinct : {249, 250, 251, 300}) {
    std::vector<double> x, y;
    for (int i = 0; i < 2 * distinct; ++i) {
      x.push_back(double((i * 7) % distinct));
      y.push_back(double((i * 13) % 5));
    }
    core::ValueStore s = storeOf(x, y);
    procedures::CrosstabTable t;
    procedures::buildCrosstab(t, s, false);
    EXPECT_EQ(procedures::tableFull(t), distinct >= 250) << distinct;
    numeric::ConcordanceCounts counts;
    pairCoefficient(procedures::KendallTauB, s, counts);
    expectSameCounts(counts, directCount(s), std::to_string(distinct));
  }
}

// Hand-checked samples and one with ties whose values R gives:
// x = 1,2,2,3,3,3,4,5,5,6, y = 2,1,3,3,5,4,6,6,8,7, with C, D, Tx, Ty and m from
// the outer sign products and the formulas in R, tau-b from cor(method = "kendall"),
// Spearman from cor(method = "spearman") and Pearson from cor().
TEST(PairCoefficient, AllNineCodesOnKnownSamples) {
  const double b = core::blankValue, third = 2.0 / 3;
  const struct {
    std::vector<double> x, y;
    double expected[9];
  } cases[] = {
      {{1, 2, 3, 4}, {1, 3, 2, 4}, {third, third, third, third, third, third, third, 0.8, 0.8}},
      {{1, 1, 2, 2}, {1, 2, 1, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{1, 1, 1}, {1, 2, 3}, {b, b, b, b, b, b, b, b, b}},
      {{1, 2, 2, 3, 3, 3, 4, 5, 5, 6},
       {2, 1, 3, 3, 5, 4, 6, 6, 8, 7},
       {0.755555555556, 0.819812797690, 0.816000000000, 0.819277108434, 0.790697674419,
        0.850000000000, 0.894736842105, 0.925537253421, 0.898560890729}},
  };
  for (const auto& c : cases) {
    for (int code = 1; code <= 9; ++code) {
      core::ValueStore s = storeOf(c.x, c.y);
      numeric::ConcordanceCounts counts;
      EXPECT_NEAR(pairCoefficient(code, s, counts), c.expected[code - 1], 1e-11)
          << "code " << code << ", n " << c.x.size();
    }
  }
  core::ValueStore s = storeOf({1, 2, 3, 4}, {1, 3, 2, 4});
  numeric::ConcordanceCounts counts;
  pairCoefficient(procedures::Gamma, s, counts);
  EXPECT_EQ(counts.concordantPairs, 5);
  EXPECT_EQ(counts.discordantPairs, 1);
}

// No code changes the store it is given, Spearman's ranking included, and the
// work kept between calls carries nothing from one store into the next.
TEST(PairCoefficient, StoreLeftAsItWasAndWorkReusable) {
  const core::ValueStore tied = storeOf({10, 30, 30, 20}, {5, 7, 6, 9});
  const core::ValueStore other = storeOf({3, 1, 2}, {1, 2, 3});
  procedures::PairCoefficientWork work;
  for (int code = 1; code <= 9; ++code) {
    core::ValueStore s = tied;
    numeric::ConcordanceCounts counts;
    const double first = pairCoefficient(code, s, counts, work);
    EXPECT_EQ(s.sortedBy, 0) << code;
    ASSERT_EQ(s.entries.size(), tied.entries.size());
    for (size_t i = 0; i < s.entries.size(); ++i) {
      EXPECT_EQ(s.entries[i].first, tied.entries[i].first) << code;
      EXPECT_EQ(s.entries[i].second, tied.entries[i].second) << code;
    }
    EXPECT_EQ(pairCoefficient(code, other, counts, work), pairCoefficient(code, other, counts))
        << code;
    EXPECT_EQ(pairCoefficient(code, tied, counts, work), first) << code;
  }
}

// 30 000 pairs in a 2 x 2 table of 7560, 7440 / 7440, 7560: the tie terms pass
// 2^31 (Vx = 2 * 15000 * 14999 * 14998 / 3) and so does no 32-bit sum survive.
// Tau-b and the one-tailed p are R's: cor.test(x, y, method = "kendall",
// exact = FALSE, continuity = FALSE), p halved.
TEST(PairCoefficient, LargeTiesKeepTheirCountsAndSignificance) {
  std::vector<double> x, y;
  const int cells[2][2] = {{7560, 7440}, {7440, 7560}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < cells[i][j]; ++k) {
        x.push_back(i + 1);
        y.push_back(j + 1);
      }
  const int64_t t = 15000;
  const int64_t pairsPerGroup = t * (t - 1) / 2, triplesPerGroup = t * (t - 1) * (t - 2) / 3;
  procedures::ConcordanceWork work;
  core::ValueStore s = storeOf(x, y);
  for (bool fast : {false, true}) {
    const auto c = fast ? procedures::countConcordantPairs(s.entries, work) : tableCount(s);
    EXPECT_EQ(c.concordantPairs, int64_t(7560) * 7560);
    EXPECT_EQ(c.discordantPairs, int64_t(7440) * 7440);
    EXPECT_EQ(c.rowTiePairs, 2 * pairsPerGroup);
    EXPECT_EQ(c.columnTieTriples, 2 * triplesPerGroup);
  }
  numeric::ConcordanceCounts counts;
  EXPECT_NEAR(pairCoefficient(procedures::KendallTauB, s, counts), 0.008, 1e-12);
  EXPECT_NEAR(numeric::concordanceSignificance(counts, s.pairCount()), 8.2931857917e-02, 2e-7);
}

}  // namespace
