// The correlation matrix: blocks, column groups, stars and the cells that have
// no coefficient.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../support/case_data.h"
#include "data/pair_relay.h"
#include "procedures/correlation_matrix.h"
#include "procedures/significance_marks.h"
#include "report/report_writer.h"

namespace {

using testing_support::text8;
using Variable = testing_support::CaseVariable;

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(StarCode, Thresholds) {
  struct Case {
    double p;
    bool diagonal;
    const char* stars;
  };
  const Case cases[] = {
      {0.05, false, ""},    {0.0499, false, "*  "}, {0.01, false, "*  "},
      {0.0099, false, "** "},  {0.001, false, "** "},  {0.00099, false, "***"},
      {0.0, true, ""},      {0.5, false, ""},    {core::blankValue, false, ""},
  };
  // No stars leave three blanks in their place.
  for (const Case& c : cases)
    EXPECT_EQ(procedures::starCode(c.p, c.diagonal), *c.stars ? c.stars : report::codedBlanks(3))
        << c.p;
}

TEST(ColumnsPerLine, ByOutputWidth) {
  EXPECT_EQ(procedures::columnsPerLine(80), 6);
  EXPECT_EQ(procedures::columnsPerLine(76), 5);
  EXPECT_EQ(procedures::columnsPerLine(60), 4);
  EXPECT_EQ(procedures::columnsPerLine(255), 22);
}

// The cells of one row X = 1e6 + 1..8 against Y, Z, X itself, a constant K and
// a string S. R 4.2, y <- c(2.1, 3.9, 6.2, 5.8, 10.1, 9.2, 13.8, 12.1),
// z <- c(3, 1, 4, 1, 5, 9, 2, 6): cor(x, y), cor.test(x, y)$p.value,
// sum((x - mean(x)) * (y - mean(y))), cov(x, y), the same with z. Two-tailed
// as cor.test; one-tailed is half of it. p comes from t held to 6-byte
// precision, hence agreement to about 1e-9.
TEST(CorrelationCells, AgreeWithRAndBlankWhereThereIsNoCoefficient) {
  const double y[] = {2.1, 3.9, 6.2, 5.8, 10.1, 9.2, 13.8, 12.1};
  const double z[] = {3, 1, 4, 1, 5, 9, 2, 6};
  procedures::CorrelationBlock b;
  b.rows = 1;
  b.columns = 5;
  b.variables.rowVars = {1};
  b.variables.rowNumeric = {true};
  b.variables.columnVars = {2, 3, 1, 4, 5};
  b.variables.columnNumeric = {true, true, true, true, false};
  b.cells.assign(5, {});
  for (int i = 0; i < 8; ++i) {
    const double x = 1e6 + i + 1;
    procedures::addPair(b.at(1, 1), x, y[i]);
    procedures::addPair(b.at(1, 2), x, z[i]);
    procedures::addPair(b.at(1, 3), x, x);
    procedures::addPair(b.at(1, 4), x, 0.1);
    ++b.at(1, 5).count;  // a string column only counts its cases
  }
  for (bool twoTailed : {false, true}) {
    const procedures::CorrelationResults res = procedures::computeCorrelations(b, twoTailed);
    const double tails = twoTailed ? 1 : 0.5;
    const procedures::CellResult& xy = res.at(1, 1);
    EXPECT_NEAR(xy.r, 0.95162150534465195, 1e-12);
    EXPECT_NEAR(xy.p, 0.00027290052336956879 * tails, 1e-9 * xy.p);
    EXPECT_NEAR(xy.crossProducts, 66.4, 1e-9);
    EXPECT_NEAR(xy.covariance, 9.4857142857142858, 1e-9);
    EXPECT_EQ(xy.count, 8);
    EXPECT_FALSE(xy.diagonal);
    const procedures::CellResult& xz = res.at(1, 2);
    EXPECT_NEAR(xz.r, 0.47745526055942278, 1e-12);
    EXPECT_NEAR(xz.p, 0.23151983207369461 * tails, 1e-9 * xz.p);
    EXPECT_NEAR(xz.crossProducts, 22.5, 1e-9);
    const procedures::CellResult& xx = res.at(1, 3);
    EXPECT_TRUE(xx.diagonal);
    EXPECT_NEAR(xx.r, 1, 1e-15);
    // A constant column has no coefficient but its sums; a string column neither.
    const procedures::CellResult& xk = res.at(1, 4);
    EXPECT_EQ(xk.r, core::blankValue);
    EXPECT_EQ(xk.p, core::blankValue);
    EXPECT_EQ(xk.crossProducts, 0);
    EXPECT_EQ(xk.count, 8);
    const procedures::CellResult& xs = res.at(1, 5);
    EXPECT_EQ(xs.r, core::blankValue);
    EXPECT_EQ(xs.crossProducts, core::blankValue);
    EXPECT_EQ(xs.covariance, core::blankValue);
    EXPECT_EQ(xs.count, 8);
  }
}

// x 1, 2, 3 against y 1, 0, 1 (by hand): both vary, but the cross products sum
// to exactly 0, which the matrix prints as no coefficient; one case has no
// covariance.
TEST(CorrelationCells, ZeroCrossProductsAndOneCase) {
  procedures::CorrelationCell c;
  procedures::addPair(c, 1, 1);
  procedures::addPair(c, 2, 0);
  procedures::addPair(c, 3, 1);
  const procedures::CellResult zero = procedures::cellCorrelation(c, true, false);
  EXPECT_EQ(zero.r, core::blankValue);
  EXPECT_EQ(zero.crossProducts, 0);
  EXPECT_EQ(zero.covariance, 0);
  procedures::CorrelationCell one;
  procedures::addPair(one, 4, 5);
  const procedures::CellResult single = procedures::cellCorrelation(one, true, false);
  EXPECT_EQ(single.r, core::blankValue);
  EXPECT_EQ(single.covariance, core::blankValue);
  EXPECT_EQ(single.count, 1);
}

struct CorrelationRun : ::testing::Test, testing_support::CaseDataRun {
  std::string run(uint8_t exact, int width = 80) {
    auto& o = fx->st->options;
    o.corrExactProb = exact;
    o.twoTailed = 1;
    o.missingPairwise = 1;
    o.corrCrossProducts = 0;
    o.outputWidth = int16_t(width);
    o.extendedAscii = 1;
    const size_t before = fx->report().size();
    procedures::runCorrelationMatrix(*fx->st);
    return fx->report().substr(before);
  }
  // n cases of `count` variables named prefix1.., variable v holding c * v + (c * c) % 7.
  void variables(const std::string& prefix, int count, char mark, int cases,
                 std::vector<Variable>& vars, std::vector<std::vector<double>>& rows) {
    for (int v = 1; v <= count; ++v) vars.push_back({prefix + std::to_string(v), core::TypeNumber, 0, mark});
    rows.resize(size_t(cases));
    for (int c = 0; c < cases; ++c)
      for (int v = 1; v <= count; ++v) rows[size_t(c)].push_back(double(c * v + (c * c) % 7));
  }
};

// 50 row variables fit one block; 51 make two, each with its own title, its
// own pass over the data and its own footer.
TEST_F(CorrelationRun, BlocksOfFiftyRows) {
  for (int rowsWanted : {50, 51}) {
    std::vector<Variable> vars;
    std::vector<std::vector<double>> rows, more;
    variables("X", rowsWanted, 'x', 10, vars, rows);
    variables("Y", 3, 'y', 10, vars, more);
    for (size_t c = 0; c < rows.size(); ++c) rows[c].insert(rows[c].end(), more[c].begin(), more[c].end());
    source = {};
    fixture = std::make_unique<testing_support::AnalysisFixture>(std::vector<std::string>{});
    fx = fixture.get();
    dataSet(vars, rows);
    const std::string r = run(0);
    const size_t blocks = rowsWanted == 50 ? 1 : 2;
    EXPECT_EQ(occurrences(r, "CORRELATION MATRIX: Pearson"), blocks) << rowsWanted;
    EXPECT_EQ(occurrences(r, "Probability 2-tailed :"), blocks) << rowsWanted;
    EXPECT_EQ(source.delivered, blocks * source.bytes.size()) << rowsWanted;
    // The second block holds the 51st row only.
    if (blocks == 2) {
      EXPECT_NE(r.find("  X51"), std::string::npos);
    }
    closeSource();
  }
}

// Width 80 gives 6 columns a line: 6 columns make one group, 7 make two, each
// with its header and footer.
TEST_F(CorrelationRun, ColumnGroupsByWidth) {
  for (int columns : {6, 7}) {
    std::vector<Variable> vars;
    std::vector<std::vector<double>> rows, more;
    variables("A", 1, 'x', 8, vars, rows);
    variables("B", columns, 'y', 8, vars, more);
    for (size_t c = 0; c < rows.size(); ++c) rows[c].insert(rows[c].end(), more[c].begin(), more[c].end());
    source = {};
    fixture = std::make_unique<testing_support::AnalysisFixture>(std::vector<std::string>{});
    fx = fixture.get();
    dataSet(vars, rows);
    const std::string r = run(0);
    const size_t groups = columns == 6 ? 1 : 2;
    EXPECT_EQ(occurrences(r, "Probability 2-tailed :"), groups) << columns;
    EXPECT_EQ(occurrences(r, std::string(80, '-')), groups) << columns;
    EXPECT_NE(r.find(std::string(10, ' ') + "         B1         B2         B3         B4         B5"
                                            "         B6\r\n"),
              std::string::npos)
        << r;
    closeSource();
  }
}

// The diagonal prints 1.0000 without stars and without a probability; a
// constant variable, and a string variable on either side, print "." with the
// case count. A: 1..5, B: 2,4,5,4,5 (R 4.2.2 cor.test(1:5, c(2,4,5,4,5)):
// r 0.7745967, p 0.1240).
TEST_F(CorrelationRun, DiagonalConstantAndStringCells) {
  dataSet({{"A", core::TypeNumber, 0, 'z'},
           {"NAME", core::TypeString, 0, 'x'},
           {"B", core::TypeNumber, 0, 'y'},
           {"K", core::TypeNumber, 0, 'y'},
           {"CODE", core::TypeString, 0, 'y'}},
          {{1, text8("ANNA"), 2, 3, text8("P")},
           {2, text8("BERT"), 4, 3, text8("Q")},
           {3, text8("CARL"), 5, 3, text8("R")},
           {4, text8("DORA"), 4, 3, text8("S")},
           {5, text8("EMIL"), 5, 3, text8("T")}});
  const std::string r = run(1);
  const std::string dot = std::string(5, ' ') + "." + std::string(5, ' ');
  // Row A: A (diagonal), B, K (constant), CODE (string).
  const std::string b10(10, ' ');
  EXPECT_NE(r.find("\r\n  A" + b10 + "  1.0000   " + "   .7746   " + dot + dot + "\r\n" + b10 +
                   "    (    5)    (    5)  (    5)    (    5)  \r\n" + b10 + std::string(11, ' ') +
                   "    P= .124   P= .       P= .    \r\n"),
            std::string::npos)
      << r;
  // Row NAME: a string row variable gives no coefficient anywhere.
  EXPECT_NE(r.find("\r\n  NAME       " + dot + dot + dot + dot + "\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("(Coefficient / (Case) / Probability 2-tailed)"), std::string::npos) << r;
}

// A variable in both lists is counted once per pair: the cell of (B, A) is
// that of (A, B) the other way round and prints the same, under pairwise
// deletion, on data moved by 0, 1e6 and 1e9, with a constant K ("." both
// ways). A: 1..6, B: 2,4,5,4,5,missing, C: 3,1,4,1,5,9, K: 7, each plus the
// offset. R 4.2.2, cor on the complete pairs (the same for every offset):
// A-B .774597 (5), A-C .696170 (6), B-C .342327 (5); K has no correlation.
TEST_F(CorrelationRun, EachPairOnceInBothOrders) {
  const double m = core::systemMissing;
  for (double offset : {0.0, 1e6, 1e9}) {
    startOver();
    std::vector<std::vector<double>> rows = {{1, 2, 3, 7}, {2, 4, 1, 7}, {3, 5, 4, 7},
                                             {4, 4, 1, 7}, {5, 5, 5, 7}, {6, m, 9, 7}};
    for (auto& row : rows)
      for (double& x : row)
        if (x != m) x += offset;
    dataSet({{"A", core::TypeNumber, 0, 'z'}, {"B", core::TypeNumber, 0, 'z'},
             {"C", core::TypeNumber, 0, 'z'}, {"K", core::TypeNumber, 0, 'z'}},
            rows);
    const std::string r = run(1);
    const std::string b10(10, ' '), dot = "     .     ";
    for (const std::string& row : {"\r\n  A" + b10 + "  1.0000      .7746      .6962   " + dot,
                                   "\r\n  B" + b10 + "   .7746     1.0000      .3423   " + dot,
                                   "\r\n  C" + b10 + "   .6962      .3423     1.0000   " + dot,
                                   "\r\n  K" + b10 + dot + dot + dot + dot})
      EXPECT_NE(r.find(row), std::string::npos) << offset << row << r;
    EXPECT_NE(r.find("    (    6)    (    5)    (    6)  (    6)"), std::string::npos) << r;
    EXPECT_NE(r.find("    (    5)    (    5)    (    5)  (    5)"), std::string::npos) << r;
  }
}

// The smallest samples, in both orders alike: one case gives no correlation,
// two give r = 1 (any two distinct points lie on a line; R 4.2.2: cor(c(1, 2),
// c(3, 5)) is 1, and cor.test refuses fewer than three pairs), with no
// probability, as there are no degrees of freedom; moved by 1e6 as well.
TEST_F(CorrelationRun, SmallestSamplesInBothOrders) {
  for (double offset : {0.0, 1e6})
    for (size_t n : {1u, 2u}) {
      startOver();
      dataSet({{"A", core::TypeNumber, 0, 'z'}, {"B", core::TypeNumber, 0, 'z'}}, smallestPair(n, offset));
      const std::string r = run(1);
      const std::string b10(10, ' '), dot = "     .     ";
      const std::string cell = n == 1 ? dot : "  1.0000   ";
      EXPECT_NE(r.find("\r\n  A" + b10 + cell + cell), std::string::npos) << n << r;
      EXPECT_NE(r.find("\r\n  B" + b10 + cell + cell), std::string::npos) << n << r;
      if (n == 2) {
        EXPECT_NE(r.find("              P=                \r\n"), std::string::npos) << r;
        EXPECT_EQ(r.find("P= .000"), std::string::npos) << r;
      }
    }
}

void expectSameSums(const procedures::PairSums& got, const procedures::PairSums& want, const std::string& what) {
  EXPECT_EQ(got.count, want.count) << what;
  EXPECT_EQ(got.originX, want.originX) << what;
  EXPECT_EQ(got.originY, want.originY) << what;
  EXPECT_EQ(got.meanX, want.meanX) << what;
  EXPECT_EQ(got.meanY, want.meanY) << what;
  EXPECT_EQ(got.ssX, want.ssX) << what;
  EXPECT_EQ(got.ssY, want.ssY) << what;
  EXPECT_EQ(got.spXY, want.spXY) << what;
  EXPECT_EQ(got.xVaries, want.xVaries) << what;
  EXPECT_EQ(got.yVaries, want.yVaries) << what;
}

// Cases of variables 1-8 holding random doubles of full precision, 9 a string
// and 10 a constant; the system-missing value falls on about one value in six
// and variable 3's own missing value on every fifth case, from case
// missingFrom on.
struct RandomCases {
  static constexpr double ownMissing = 2.5;
  std::vector<std::vector<double>> rows;

  RandomCases(int cases, int missingFrom, double offset) {
    std::mt19937_64 random(uint64_t(cases * 7 + missingFrom));
    for (int c = 0; c < cases; ++c) {
      std::vector<double> row;
      for (int var = 1; var <= 8; ++var) {
        const double x = double(random() >> 11) * 0x1p-53 * 100 + offset;
        row.push_back(c >= missingFrom && random() % 6 == 0 ? core::systemMissing : x);
      }
      if (c >= missingFrom && c % 5 == 1) row[2] = ownMissing;
      row.push_back(text8(c % 2 ? "ONE" : "OTHER"));
      row.push_back(7 + offset);
      rows.push_back(row);
    }
  }
  static bool numeric(int var) { return var != 9; }
  static std::vector<Variable> variables() {
    std::vector<Variable> vars;
    for (int var = 1; var <= 10; ++var)
      vars.push_back({"V" + std::to_string(var), numeric(var) ? core::TypeNumber : core::TypeString, 2, ' '});
    vars[2].missingValue = ownMissing;
    return vars;
  }
  bool missing(size_t c, int var) const {
    const double x = rows[c][size_t(var - 1)];
    return x == core::systemMissing || (var == 3 && x == ownMissing);
  }
  // Whether each case lacks a value of the listed variables.
  std::vector<bool> lacking(const std::vector<int16_t>& listed) const {
    std::vector<bool> out(rows.size());
    for (size_t c = 0; c < rows.size(); ++c)
      for (int var : listed) out[c] = out[c] || missing(c, var);
    return out;
  }
  // addPair over the cases complete for the pair, one at a time; `lacking`
  // of the listed variables.
  procedures::PairSums oneByOne(int rowVar, int columnVar, const std::vector<bool>& lacking,
                                bool pairwise) const {
    procedures::PairSums s;
    for (size_t c = 0; c < rows.size(); ++c) {
      if ((!pairwise && lacking[c]) || missing(c, rowVar) || missing(c, columnVar)) continue;
      if (!numeric(rowVar) || !numeric(columnVar)) ++s.count;
      else procedures::addPair(s, rows[c][size_t(rowVar - 1)], rows[c][size_t(columnVar - 1)]);
    }
    return s;
  }
};

// A block's sums, to the bit, are those of addPair taking each cell's cases
// one by one (the pair (x, x) on the diagonal; the earlier cell's sums the
// other way round for a pair met twice), whether the cases were summed per
// variable, per cell or packed two cells at a time: with and without missing
// values (from the first case or half way), under both deletions, on data far
// from zero, for the smallest samples, for several blocks of cases and for
// several batches of complete cases (200: batches of 64, a missing value from
// half way cutting one), with one to five packs of two variables. From
// relayFromCases cases, with rows read where they lie, the complete cases of
// listwise deletion are summed on a second thread: the same sums.
TEST_F(CorrelationRun, SumsAreThoseOfOnePairAtATime) {
  struct Shape {
    const char* name;
    std::vector<int16_t> rows, columns;
  };
  const Shape shapes[] = {{"1x1", {1}, {2}},
                          {"6x6 both lists", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
                          {"7x3 apart", {1, 2, 3, 4, 5, 6, 7}, {8, 9, 10}},
                          {"2x2 apart", {1, 2}, {4, 5}},
                          {"4x4 apart", {1, 2, 4, 5}, {6, 7, 8, 10}},
                          {"overlapping, a string row", {9, 3, 1, 2}, {2, 5, 3, 10, 1}}};
  const int none = 1 << 30;
  const auto check = [&](const Shape& shape, int cases, int missingFrom, uint8_t pairwise,
                         double offset, bool inRange) {
            const RandomCases data(cases, missingFrom, offset);
            startOver();
            dataSet(RandomCases::variables(), data.rows);
            fx->st->data.dict.valuesInRange = inRange;
            fx->lists(shape.rows, shape.columns);
            fx->st->options.missingPairwise = pairwise;
            procedures::CorrelationBlock b;
            b.rows = int(shape.rows.size());
            b.columns = int(shape.columns.size());
            for (int var : shape.rows) {
              b.variables.rowVars.push_back(var);
              b.variables.rowNumeric.push_back(RandomCases::numeric(var));
            }
            for (int var : shape.columns) {
              b.variables.columnVars.push_back(var);
              b.variables.columnNumeric.push_back(RandomCases::numeric(var));
            }
            b.cells.assign(size_t(b.rows * b.columns), {});
            procedures::accumulateBlock(*fx->st, b);

            std::vector<int16_t> listed = shape.rows;
            listed.insert(listed.end(), shape.columns.begin(), shape.columns.end());
            const std::vector<bool> lacking = data.lacking(listed);
            for (size_t k = 0; k < b.cells.size(); ++k) {
              const int rowVar = shape.rows[k / shape.columns.size()];
              const int columnVar = shape.columns[k % shape.columns.size()];
              bool metBefore = false;
              for (size_t k2 = 0; k2 < k; ++k2)
                metBefore = metBefore || (rowVar != columnVar &&
                                          shape.rows[k2 / shape.columns.size()] == columnVar &&
                                          shape.columns[k2 % shape.columns.size()] == rowVar);
              expectSameSums(b.cells[k],
                             metBefore ? procedures::mirrored(data.oneByOne(columnVar, rowVar, lacking, pairwise))
                                       : data.oneByOne(rowVar, columnVar, lacking, pairwise),
                             std::string(shape.name) + ", " + std::to_string(cases) + " cases, missing from " +
                                 std::to_string(missingFrom) + (pairwise ? ", pairwise, " : ", listwise, ") +
                                 std::to_string(offset) + ", cell " + std::to_string(rowVar) + "-" +
                                 std::to_string(columnVar));
            }
  };
  for (const Shape& shape : shapes)
    for (int cases : {1, 2, 3, 41, 200})
      for (int missingFrom : {none, 0, cases / 2})
        for (uint8_t pairwise : {0, 1})
          for (double offset : {0.0, 1e6}) check(shape, cases, missingFrom, pairwise, offset, false);
  setenv("ORDINEX_THREADS", "2", 1);
  const int half = data::relayFromCases / 2;
  check(shapes[1], data::relayFromCases, half, 0, 1e6, true);
  check(shapes[5], data::relayFromCases, half, 0, 1e6, true);
  unsetenv("ORDINEX_THREADS");
}

// Too little memory for a block's arrays: the message and no matrix.
TEST_F(CorrelationRun, NotEnoughMemory) {
  dataSet({{"A", core::TypeNumber, 0, 'x'}, {"B", core::TypeNumber, 0, 'y'}}, {{1, 2}, {2, 3}, {3, 5}});
  auto& m = fx->st->memory;
  m.budget = m.used + procedures::correlationBlockBytes + 2047;
  const std::string r = run(0);
  EXPECT_NE(r.find("*** Not enough memory ***"), std::string::npos) << r;
  EXPECT_EQ(r.find("CORRELATION MATRIX"), std::string::npos) << r;
  EXPECT_EQ(source.delivered, 0u);
  m.budget += 1;
  fx->st->abortFlag = fx->st->outOfMemoryFlag = false;  // as the next command starts
  const std::string enough = run(0);
  EXPECT_NE(enough.find("CORRELATION MATRIX"), std::string::npos) << enough;
}

// Escape while the first block is read: the message in place of the report,
// and no further block.
TEST_F(CorrelationRun, EscapeStopsTheCommand) {
  withKeys("<Interrupt>");
  std::vector<Variable> vars;
  std::vector<std::vector<double>> rows, more;
  variables("X", 51, 'x', 20, vars, rows);
  variables("Y", 1, 'y', 20, vars, more);
  for (size_t c = 0; c < rows.size(); ++c) rows[c].insert(rows[c].end(), more[c].begin(), more[c].end());
  dataSet(vars, rows);
  const std::string r = run(0);
  EXPECT_EQ(r, "*** User interrupted ***\r\n" + std::string(80, '-') + "\r\n");
  EXPECT_EQ(fx->st->data.block.casesRead, 8);  // one block of eight cases
}

// Keyboard data: the one coefficient of the two keyboard variables, under the
// names they were given, with the pairs typed (rows with a value missing are
// left out). By hand: x = 1..5, y = 2, 4, 5, 4, 5: Sxy 6, Sxx 10, Syy 6, r =
// 6 / sqrt(60) = .7746; two-tailed p .124 with 5 cases (R: cor.test(x, y)).
TEST_F(CorrelationRun, KeyboardForm) {
  auto& st = *fx->st;
  st.keyboardMode = true;
  st.data.dict.variables[core::keyboardVar1].name = "DOSE";
  st.data.dict.variables[core::keyboardVar2].name = "RESPONSE";
  const double pairs[][2] = {{1, 2}, {2, 4}, {3, 5}, {4, 4}, {5, 5}, {6, core::systemMissing}};
  for (int i = 0; i < 6; ++i) st.data.keyboard.rows[size_t(i + 1)] = {pairs[i][0], pairs[i][1]};
  fx->lists({core::keyboardVar1}, {core::keyboardVar2});
  const std::string b10(10, ' '), b11(11, ' ');
  EXPECT_EQ(run(1), "CORRELATION MATRIX: Pearson\r\n\r\n" + b10 + "DOSE\r\n\r\n" +
                        "RESPONSE    .7746\r\n" + b11 + "(    5)\r\n" + b11 + "P= .124\r\n");
  // Without exact probabilities: p >= .05 gives an empty star line. A short
  // name is padded so the coefficient stays in its columns.
  st.data.dict.variables[core::keyboardVar2].name = "R";
  EXPECT_EQ(run(0), "CORRELATION MATRIX: Pearson\r\n\r\n" + b10 + "DOSE\r\n\r\n" +
                        "R           .7746\r\n\r\n");
}

// A list emptied in the variable chooser while the dialog was open (F3): no
// block of no rows or columns is computed, the user is told instead.
TEST_F(CorrelationRun, EmptyListIsRefused) {
  for (const bool keyboard : {false, true}) {
    withKeys("<Enter>");
    dataSet({{"A", core::TypeNumber, 0, 'x'}}, {{1}, {2}, {3}});
    fx->st->keyboardMode = keyboard;
    fx->lists({1}, {});
    EXPECT_EQ(run(1), "") << keyboard;
    ASSERT_EQ(fx->terminal.screens.size(), 1u) << keyboard;
    bool told = false;
    for (const std::string& row : fx->terminal.screens[0])
      told = told || row.find("Missing variable definition") != std::string::npos;
    EXPECT_TRUE(told) << keyboard;
  }
}

}  // namespace
