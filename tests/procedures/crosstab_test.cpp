// The crosstab table, its pages and cell contents, its statistics and the
// agreement of two raters. Expected values are worked by hand from the cells.
#include "procedures/crosstab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "../support/analysis_fixture.h"
#include "core/constants.h"
#include "procedures/crosstab_table.h"
#include "report/text_ops.h"

namespace {

using procedures::CrosstabTable;

// A store holding count copies of (x, y) for each cell given.
core::ValueStore storeOfCells(const std::vector<std::vector<int>>& cells) {
  core::ValueStore s;
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = 0; j < cells[i].size(); ++j)
      for (int k = 0; k < cells[i][j]; ++k) s.entries.push_back({double(i + 1), double(j + 1)});
  return s;
}

CrosstabTable sortedTable(const core::ValueStore& s, bool interRater = false) {
  CrosstabTable t;
  procedures::buildCrosstab(t, s, interRater);
  procedures::sortCrosstab(t);
  return t;
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Crosstab, ListRequests) {
  const struct {
    const char* list;
    const char* codes;
    bool wanted;
  } cases[] = {{"13", "1", true},      {"13", "2", false},     {"1 ALL", "6", true},
               {"all", "1", false},    {"COUNT", "123456", false}, {"CHISQ", "1", false},
               {"xALLx", "9", true},   {"9", "23678", false},  {"2", "23678", true}};
  for (const auto& c : cases)
    EXPECT_EQ(procedures::listRequests(c.list, c.codes), c.wanted) << c.list << " / " << c.codes;
}

// 250 distinct values fill the table and are all counted; a 251st is left out
// of the counts but not out of N, in both forms, for whole codes below 256
// (looked up) and for other values (searched).
TEST(Crosstab, TableHoldsTwoHundredFiftyValues) {
  for (double offset : {0.0, 1000.5}) {
    for (bool interRater : {false, true})
      for (int distinct : {249, 250, 251}) {
        core::ValueStore s;
        for (int v = 1; v <= distinct; ++v) s.entries.push_back({v + offset, v % 2 + offset});
        const CrosstabTable t = sortedTable(s, interRater);
        uint32_t counted = 0;
        for (uint32_t r : t.rowTotals) counted += r;
        EXPECT_EQ(t.pairCount, distinct);
        // Two raters bring 0 too: 0..distinct share the 250 places, and the
        // pairs with 250 or 251 are left out.
        const int room = interRater ? 249 : 250;
        EXPECT_EQ(counted, uint32_t(std::min(distinct, room)))
            << distinct << (interRater ? " inter-rater" : "");
        EXPECT_EQ(procedures::tableFull(t), distinct >= room) << distinct;
        if (interRater) {
          EXPECT_EQ(t.rowValues, t.columnValues);
        }
      }
  }
}

// Values take their places in the order they first come, whether found by
// their code (0 to 255, -0 as 0) or by a search (256, 2.5, 255.5).
TEST(Crosstab, ValuesInOrderOfFirstAppearance) {
  core::ValueStore s;
  for (double x : {256.0, 0.0, -0.0, 255.0, 2.5, 255.0, 255.5, 256.0, 0.0})
    s.entries.push_back({x, 255 - x});
  CrosstabTable t;
  procedures::buildCrosstab(t, s, false);
  EXPECT_EQ(t.rowValues, (std::vector<double>{256, 0, 255, 2.5, 255.5}));
  EXPECT_EQ(t.rowTotals, (std::vector<uint32_t>{2, 3, 2, 1, 1}));
  EXPECT_EQ(t.columnValues, (std::vector<double>{-1, 255, 0, 252.5, -0.5}));
  EXPECT_EQ(t.columnTotals, (std::vector<uint32_t>{2, 3, 2, 1, 1}));
  EXPECT_EQ(t.count(2, 2), 3u);
}

// A table built again, in the same memory, starts from no counts: the cells
// the first pairs filled (rows 1-3, columns 1-4) read 0 where the second
// pairs have none, in both forms. Every cell of the new rows is compared with
// the counts of the store, summed here.
TEST(Crosstab, ATableBuiltAgainForgetsItsCounts) {
  for (bool interRater : {false, true}) {
    CrosstabTable t;
    procedures::buildCrosstab(t, storeOfCells({{5, 6, 7, 8}, {1, 2, 3, 4}, {9, 9, 9, 9}}), interRater);
    const core::ValueStore second = storeOfCells({{0, 2}, {3, 0}});
    procedures::buildCrosstab(t, second, interRater);
    for (int i = 1; i <= t.rows(); ++i)
      for (int j = 1; j <= t.columns(); ++j) {
        uint32_t expected = 0;
        for (const core::ValueEntry& e : second.entries)
          expected += e.first == t.rowValues[size_t(i - 1)] && e.second == t.columnValues[size_t(j - 1)];
        EXPECT_EQ(t.count(i, j), expected) << interRater << " " << i << "," << j;
      }
    EXPECT_EQ(t.rows(), 2);
  }
}

// A variable with itself counted in the rows alone gives the concordance sums
// of the full table of the pairs (x, x), and finds no room at the same pair:
// small codes and other values, ties, and 250 and 251 distinct values.
TEST(Crosstab, OneVariableCountsAsThePairWithItself) {
  const struct {
    int distinct;
    double step, offset;
  } cases[] = {{1, 1, 0}, {6, 1, 1}, {40, 0.5, -3}, {250, 1, 0}, {251, 1, 0}, {250, 1, 1000.25},
               {251, 1, 1000.25}};
  for (const auto& c : cases) {
    CrosstabTable pairs, one;
    procedures::startCrosstab(pairs);
    procedures::startCrosstab(one);
    bool pairsFull = false, oneFull = false;
    for (int i = 0; i < 3 * c.distinct + 7; ++i) {
      const double x = c.offset + c.step * double((i * 7 + i / 5) % c.distinct);
      if (!pairsFull) pairsFull = !procedures::addCrosstabPair(pairs, x, x, false);
      if (!oneFull) oneFull = !procedures::addCrosstabValue(one, x);
      ASSERT_EQ(oneFull, pairsFull) << c.distinct << " at " << i;
    }
    EXPECT_EQ(procedures::tableFull(one), procedures::tableFull(pairs)) << c.distinct;
    EXPECT_EQ(one.pairCount, pairs.pairCount);
    if (pairsFull || procedures::tableFull(pairs)) continue;
    procedures::sortCrosstab(pairs);
    const auto a = procedures::countConcordance(pairs), b = procedures::countConcordanceOfOne(one);
    EXPECT_EQ(b.concordantPairs, a.concordantPairs) << c.distinct;
    EXPECT_EQ(b.discordantPairs, a.discordantPairs);
    EXPECT_EQ(b.rowTiePairs, a.rowTiePairs);
    EXPECT_EQ(b.columnTiePairs, a.columnTiePairs);
    EXPECT_EQ(b.rowTieTriples, a.rowTieTriples);
    EXPECT_EQ(b.columnTieTriples, a.columnTieTriples);
    EXPECT_EQ(b.smallerDimension, a.smallerDimension);
  }
}

// Sorting keeps each count with its row and column values.
TEST(Crosstab, SortMovesCountsWithTheirValues) {
  core::ValueStore s;
  for (auto [x, y, k] : {std::tuple{3.0, 20.0, 2}, {1.0, 10.0, 1}, {3.0, 10.0, 4}, {2.0, 30.0, 3}})
    for (int i = 0; i < k; ++i) s.entries.push_back({x, y});
  const CrosstabTable t = sortedTable(s);
  EXPECT_EQ(t.rowValues, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(t.columnValues, (std::vector<double>{10, 20, 30}));
  const uint32_t want[3][3] = {{1, 0, 0}, {0, 0, 3}, {4, 2, 0}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(t.count(i, j), want[i - 1][j - 1]) << i << "," << j;
  EXPECT_EQ(t.rowTotals, (std::vector<uint32_t>{1, 3, 6}));
  EXPECT_EQ(t.columnTotals, (std::vector<uint32_t>{5, 2, 3}));
}

// (10, 0 / 0, 10): chi-square 20 on 1 df, Emin 5 and no small cell; Phi, gamma
// and tau-b 1. (10, 0, 5 / 0, 10, 5): every E is 5, chi-square 20 on 2 df and
// Cramer's V = sqrt(20 / 30) with m = 2.
TEST(Crosstab, StatisticsOfSmallTables) {
  {
    const CrosstabTable t = sortedTable(storeOfCells({{10, 0}, {0, 10}}));
    const auto s = procedures::computeCrosstabStatistics(t, procedures::countConcordance(t));
    EXPECT_DOUBLE_EQ(s.chiSquare, 20);
    EXPECT_EQ(s.degreesOfFreedom, 1);
    EXPECT_EQ(s.minExpected, 5);
    EXPECT_EQ(s.smallExpected, 0);
    EXPECT_TRUE(s.phi);
    EXPECT_DOUBLE_EQ(s.phiOrCramer, 1);
    EXPECT_DOUBLE_EQ(s.gamma, 1);
    EXPECT_DOUBLE_EQ(s.tauB, 1);
  }
  const CrosstabTable t = sortedTable(storeOfCells({{10, 0, 5}, {0, 10, 5}}));
  const auto s = procedures::computeCrosstabStatistics(t, procedures::countConcordance(t));
  EXPECT_FALSE(s.phi);
  EXPECT_DOUBLE_EQ(s.chiSquare, 20);
  EXPECT_EQ(s.degreesOfFreedom, 2);
  EXPECT_NEAR(s.phiOrCramer, std::sqrt(20.0 / 30), 1e-12);
  EXPECT_NEAR(s.contingency, std::sqrt(20.0 / 50), 1e-12);
}

// 8 of 10 pairs equal with shares 0.5 / 0.5 for both raters: 80 % and, with
// pe = 0.5, kappa 60 %. Every pair in one category: pe = 1 and kappa blank.
// A category of one rater only: 9 of 12 equal, pe = 44 / 144, kappa 64 %.
TEST(Crosstab, InterRaterAgreement) {
  const struct {
    std::vector<std::vector<int>> cells;
    int32_t agreements;
    double percent, kappa;
  } cases[] = {
      {{{4, 1}, {1, 4}}, 8, 80, 60},
      {{{7}}, 7, 100, core::blankValue},
      {{{3, 1, 0, 0}, {0, 3, 1, 0}, {0, 0, 3, 1}}, 9, 75, 64},
  };
  for (const auto& c : cases) {
    const auto a = procedures::computeInterRaterAgreement(sortedTable(storeOfCells(c.cells), true),
                                                          c.agreements);
    EXPECT_NEAR(a.percent, c.percent, 1e-9);
    EXPECT_NEAR(a.kappa, c.kappa, 1e-9);
  }
}

struct CrosstabReport : ::testing::Test {
  testing_support::AnalysisFixture fx{{"ROWS", "COLS"}};
  void SetUp() override { fx.st->options.extendedAscii = 1; }
  // The report text written since the last call.
  size_t seen = 0;
  std::string fresh() {
    const std::string r = fx.report();
    const std::string out = r.substr(seen);
    seen = r.size();
    return out;
  }
  // The report of a table, after the options given.
  std::string tableReport(const core::ValueStore& s, int width, const std::string& contents) {
    fx.st->options.outputWidth = int16_t(width);
    fx.st->options.crosstabContents = 1;
    fx.st->options.crosstabContentList.set(contents);
    fx.st->data.store = s;
    const CrosstabTable t = sortedTable(s);
    const auto cells = procedures::computeCrosstabCells(t, procedures::requestedContents(contents));
    procedures::writeCrosstabTable(*fx.st, t, cells, 1, 2, {}, s.printDecimalsX, s.printDecimalsY);
    return fresh();
  }
  std::string statisticsReport(const std::vector<std::vector<int>>& cells, const std::string& list) {
    fx.st->options.crosstabStatisticList.set(list);
    const CrosstabTable t = sortedTable(storeOfCells(cells));
    const auto counts = t.rows() > 1 && t.columns() > 1 ? procedures::countConcordance(t)
                                                        : numeric::ConcordanceCounts{};
    procedures::writeCrosstabStatistics(*fx.st, procedures::computeCrosstabStatistics(t, counts));
    return fresh();
  }
};

// (width - 19) div 10 columns a page; only the last page has the totals.
TEST_F(CrosstabReport, PagesByOutputWidth) {
  const struct {
    int width, columns, pages;
  } cases[] = {{80, 12, 2}, {80, 13, 3}, {79, 12, 2}, {78, 12, 3}, {78, 10, 2}, {29, 2, 2}};
  for (const auto& c : cases) {
    core::ValueStore s;
    for (int j = 1; j <= c.columns; ++j) s.entries.push_back({1.0, double(j)});
    const std::string r = tableReport(s, c.width, "");
    EXPECT_EQ(occurrences(r, "Count  \xB3"), size_t(c.pages)) << c.width << " " << c.columns;
    // The percent line of every page, and the head of the last page.
    EXPECT_EQ(occurrences(r, "Total"), size_t(c.pages + 1)) << c.width << " " << c.columns;
    EXPECT_EQ(occurrences(r, "100.0"), 2u) << c.width << " " << c.columns;  // row percent and N
    const size_t lastPage = r.rfind("Count  \xB3");
    EXPECT_GT(r.find("Total", lastPage), lastPage);
  }
}

// A zero cell is blank; content codes are printed in the order 1..6 whatever
// their order in the list; "ALL" anywhere asks for all six.
TEST_F(CrosstabReport, CellsAndContentLines) {
  const core::ValueStore s = storeOfCells({{3, 0}, {0, 2}});
  const std::string plain = tableReport(s, 80, "");
  EXPECT_NE(plain.find(std::string(10, ' ') + "       1 \xB3       3 \xB3" + std::string(9, ' ') +
                       "\xB3       3\r\n"),
            std::string::npos);
  const std::string thirteen = tableReport(s, 80, "31");
  const std::string& onlyAfterPlain = thirteen;
  const size_t row = onlyAfterPlain.find(report::padLeft("Row Pct  \xB3", 20));
  const size_t tot = onlyAfterPlain.find(report::padLeft("Tot Pct  \xB3", 20));
  EXPECT_NE(row, std::string::npos);
  EXPECT_GT(tot, row);
  EXPECT_NE(tot, std::string::npos);
  EXPECT_EQ(onlyAfterPlain.find("Col Pct"), std::string::npos);
  const std::string all = tableReport(s, 80, "1 ALL");
  for (const char* label : {"Row Pct ", "Col Pct ", "Tot Pct ", "Exp Val ", "Residual", "Std Res "})
    EXPECT_NE(all.find(label), std::string::npos) << label;
}

// Options that leave the table out say so in one line; the inter-rater
// agreement is printed whatever Statistics says, so only the cells are missed.
TEST(Crosstab, LeftOutNote) {
  const struct {
    uint8_t contents, statistics, type;
    const char* note;
  } cases[] = {
      {0, 0, 0, " 30 valid cases; cells not shown (Table content : No), no statistics "
                "(Statistics : No)"},
      {0, 1, 0, " 30 valid cases; cells not shown (Table content : No)"},
      {0, 0, 1, " 30 valid cases; cells not shown (Table content : No)"},
      {1, 0, 0, ""},
  };
  for (const auto& c : cases) {
    core::OptionSet o{};
    o.crosstabContents = c.contents;
    o.crosstabStatistics = c.statistics;
    o.crosstabTableType = c.type;
    EXPECT_EQ(procedures::crosstabLeftOutNote(o, 30), c.note);
  }
}

// "9" prints the Somers' D block only; "ALL" the chi-square block, the Somers'
// D block and the measures, in that order; a one-row table both messages only.
TEST_F(CrosstabReport, StatisticsLists) {
  const std::vector<std::vector<int>> cells = {{10, 0}, {0, 10}};
  const std::string nine = statisticsReport(cells, "9");
  EXPECT_NE(nine.find("Somers' D "), std::string::npos);
  EXPECT_EQ(nine.find("Chi-Square"), std::string::npos);
  EXPECT_EQ(nine.find("Gamma"), std::string::npos);
  const std::string all = statisticsReport(cells, "ALL");
  const size_t chi = all.find("Chi-Square"), somers = all.find("Somers' D "),
               phi = all.find("Phi"), gamma = all.find("Gamma");
  EXPECT_LT(chi, somers);
  EXPECT_LT(somers, phi);
  EXPECT_LT(phi, gamma);
  EXPECT_NE(gamma, std::string::npos);
  // The significance of the taus is one-tailed, and says so.
  for (const char* tau : {"Kendall's Tau-b", "Kendall's Tau-c"}) {
    const size_t at = all.find(tau);
    ASSERT_NE(at, std::string::npos) << tau;
    EXPECT_EQ(all.substr(all.find("\r\n", at) - 11, 11), " (1-tailed)") << tau;
  }
  const std::string oneRow = statisticsReport({{4, 5}}, "ALL");
  EXPECT_EQ(oneRow,
            "\r\n*** Statistics cannot be computed when # of non-empty rows or colums is 1 ***\r\n"
            "CANNOT BE COMPUTED - NO VALID CASE\r\n");
}

}  // namespace
