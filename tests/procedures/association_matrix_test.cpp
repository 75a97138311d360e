// The association matrix's cells counted while the cases are read, and those of
// a variable with more values than a table holds, which collect their pairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/case_data.h"
#include "procedures/association_matrix.h"
#include "report/report_writer.h"

namespace {

using Variable = testing_support::CaseVariable;

struct AssociationRun : ::testing::Test, testing_support::CaseDataRun {
  std::string run(int code) {
    auto& o = fx->st->options;
    o.nparMatrixEstimator = uint8_t(code);
    o.nparMatrixExactProb = 0;
    o.twoTailed = 1;
    o.outputWidth = 80;
    const size_t before = fx->report().size();
    procedures::runAssociationMatrix(*fx->st);
    return fx->report().substr(before);
  }
};

// X = 1..300 (300 values: its cell collects), G = X mod 3 + X div 100 (5
// values) and Y = 37 X mod 101 + X div 3 (147 values: G's cell is counted from
// its table). Expected from R 4.2.2: cor(x, y, method = "kendall") .502828,
// cor(g, y, method = "kendall") .342784, cor(x, y) .705991, cor(g, y) .459810;
// cor.test(..., exact = FALSE)$p.value below 1e-14 for all four ("***").
TEST_F(AssociationRun, CellsReadOnceAndCellsCollected) {
  std::vector<std::vector<double>> rows;
  for (int x = 1; x <= 300; ++x)
    rows.push_back({double(x), double(x % 3 + x / 100), double(37 * x % 101 + x / 3)});
  dataSet({{"X", core::TypeNumber, 0, 'x'}, {"G", core::TypeNumber, 0, 'x'},
           {"Y", core::TypeNumber, 0, 'y'}},
          rows);
  const std::string kendall = run(2);
  EXPECT_NE(kendall.find("X               .5028***"), std::string::npos) << kendall;
  EXPECT_NE(kendall.find("G               .3428***"), std::string::npos) << kendall;
  const std::string pearson = run(9);
  EXPECT_NE(pearson.find("X               .7060***"), std::string::npos) << pearson;
  EXPECT_NE(pearson.find("G               .4598***"), std::string::npos) << pearson;
}

// The cell of (B, A) is that of (A, B) transposed, not read again: Somers' d
// with X dependent divides by the pairs not tied on the column variable, so
// the two cells differ. A = 1,2,2,3,4,4,5,6 and B = 1,1,2,2,3,3,3,2: 17
// concordant and 3 discordant pairs of 28, 2 tied on A and 7 on B (counted in
// R 4.2.2 over all pairs): (A, B) 14 / 21 = .6667, (B, A) 14 / 26 = .5385.
// The same on data moved by 1e6; a constant K has no coefficient either way.
TEST_F(AssociationRun, CellMetTheOtherWayRoundIsTransposed) {
  const std::vector<double> a = {1, 2, 2, 3, 4, 4, 5, 6}, b = {1, 1, 2, 2, 3, 3, 3, 2};
  for (double offset : {0.0, 1e6}) {
    startOver();
    std::vector<std::vector<double>> rows;
    for (size_t i = 0; i < a.size(); ++i) rows.push_back({a[i] + offset, b[i] + offset, 7 + offset});
    dataSet({{"A", core::TypeNumber, 0, 'z'}, {"B", core::TypeNumber, 0, 'z'},
             {"K", core::TypeNumber, 0, 'z'}},
            rows);
    const std::string r = run(5);
    const std::string dot = "   ." + std::string(7, ' ');
    EXPECT_NE(r.find("A            " + dot + "   .6667"), std::string::npos) << r;
    EXPECT_NE(r.find("B               .5385"), std::string::npos) << r;
    EXPECT_NE(r.find("K            " + dot + dot + dot), std::string::npos) << r;
  }
}

// The smallest samples, both ways: one case has no pair to count; two cases
// in the same order are one concordant pair, Somers' d = 1 (by hand) and
// Pearson's r = 1, moved by 1e6 too.
TEST_F(AssociationRun, SmallestSamplesBothWays) {
  for (double offset : {0.0, 1e6})
    for (size_t n : {1u, 2u}) {
      startOver();
      dataSet({{"A", core::TypeNumber, 0, 'z'}, {"B", core::TypeNumber, 0, 'z'}}, smallestPair(n, offset));
      const std::string r = run(5);
      const std::string dot = "   ." + std::string(7, ' ');
      const std::string cell = n == 1 ? dot : "  1.0000";
      EXPECT_NE(r.find("A            " + dot + cell), std::string::npos) << n << r;
      EXPECT_NE(r.find("B            " + cell), std::string::npos) << n << r;
      // Pearson's r of two cases is 1 with no probability: no stars (R's
      // cor.test refuses fewer than three pairs).
      const std::string pearson = run(9);
      EXPECT_NE(pearson.find("A            " + dot + cell), std::string::npos) << n << pearson;
      EXPECT_EQ(pearson.find("1.0000*"), std::string::npos) << n << pearson;
    }
}

// The cell (row, column) of a matrix report: 11 characters after the row's
// name (13), one cell after the other.
std::string cellText(const std::string& report, const std::string& row, int column) {
  const std::string start = "\n" + row + std::string(13 - row.size(), ' ');
  const size_t at = report.find(start);
  if (at == std::string::npos) return "no row " + row;
  return report.substr(at + start.size() + size_t(column - 1) * 11, 11);
}

// Up to eight cells are counted in one reading of the cases, and each as a
// reading of its own pair counts it: every cell of a matrix prints what the
// matrix of that cell alone prints. A1-A3 and B1-B3 have a few values each, A1
// system-missing values and B2 a user-missing code 9, K is constant; 60 cases.
// Eight cells are read once, nine twice, and a square matrix of three
// variables reads its three cells above the diagonal and the diagonal (six)
// once. Pairwise, and listwise against the cells alone on the cases listwise
// keeps; Kendall's tau-b and Pearson's r, whose sums are counted while the
// cases are read; with A3, B3 and K moved by 1e6 every cell prints as unmoved
// (neither coefficient changes with a shift), and one cell as R computes it.
TEST_F(AssociationRun, CellsShareReadingsAndCountAsAlone) {
  const std::vector<Variable> variables = {
      {"A1", core::TypeNumber, 0, 'x'}, {"A2", core::TypeNumber, 0, 'x'},
      {"A3", core::TypeNumber, 1, 'x'}, {"B1", core::TypeNumber, 0, 'y'},
      {"B2", core::TypeNumber, 0, 'y', "", 9}, {"B3", core::TypeNumber, 0, 'y'},
      {"K", core::TypeNumber, 0, ' '}};
  const auto casesMovedBy = [](double offset) {
    std::vector<std::vector<double>> rows;
    for (int k = 1; k <= 60; ++k)
      rows.push_back({k % 11 == 0 ? core::systemMissing : double(k % 4), double(k * 7 % 5),
                      k % 3 + (k % 2) * 0.5 + offset, double(k * 3 % 7),
                      k % 13 == 0 ? 9.0 : k % 6, double(k * k % 5) + offset, 7 + offset});
    return rows;
  };
  // The cases listwise deletion keeps for the lists: none of their variables missing.
  const auto complete = [&](const std::vector<std::vector<double>>& rows,
                            const std::vector<int16_t>& x, const std::vector<int16_t>& y) {
    std::vector<std::vector<double>> kept;
    for (const auto& r : rows) {
      bool all = true;
      for (const auto* list : {&x, &y})
        for (int16_t v : *list)
          all = all && r[size_t(v - 1)] != core::systemMissing &&
                r[size_t(v - 1)] != variables[size_t(v - 1)].missingValue;
      if (all) kept.push_back(r);
    }
    return kept;
  };
  const std::vector<std::string> names = {"", "A1", "A2", "A3", "B1", "B2", "B3", "K"};
  // Runs the matrix of the lists and returns its report and the readings of the cases.
  const auto matrix = [&](int code, const std::vector<std::vector<double>>& data, uint8_t pairwise,
                          const std::vector<int16_t>& x, const std::vector<int16_t>& y) {
    startOver();
    dataSet(variables, data);
    fx->lists(x, y);
    fx->st->options.missingPairwise = pairwise;
    const size_t oneReading = source.bytes.size();
    const std::string report = run(code);
    return std::pair{report, source.delivered / oneReading};
  };
  const struct {
    std::vector<int16_t> x, y;
    size_t readings;
  } shapes[] = {{{1, 2}, {4, 5, 6, 3}, 1},
                {{1, 2, 3}, {4, 5, 6}, 2},
                {{1, 2, 4}, {1, 2, 4}, 1},
                {{3, 6}, {7}, 1}};
  for (int code : {2, 9})
    for (uint8_t pairwise : {1, 0})
      for (const auto& shape : shapes) {
        std::string unmoved;
        for (double offset : {0.0, 1e6}) {
          const auto rows = casesMovedBy(offset);
          const auto [report, readings] = matrix(code, rows, pairwise, shape.x, shape.y);
          const std::string what = "code " + std::to_string(code) + ", pairwise " +
                                   std::to_string(pairwise) + ", offset " +
                                   std::to_string(offset) + ", " +
                                   std::to_string(shape.x.size() * shape.y.size()) + " cells";
          EXPECT_EQ(readings, shape.readings) << what;
          for (size_t i = 0; i < shape.x.size(); ++i)
            for (size_t j = 0; j < shape.y.size(); ++j) {
              const int16_t xv = shape.x[i], yv = shape.y[j];
              const auto alone =
                  matrix(code, pairwise ? rows : complete(rows, shape.x, shape.y), 1, {xv}, {yv});
              EXPECT_EQ(alone.second, 1u);
              EXPECT_EQ(cellText(report, names[size_t(xv)], int(j + 1)),
                        cellText(alone.first, names[size_t(xv)], 1))
                  << what << ": " << names[size_t(xv)] << " with " << names[size_t(yv)] << "\n"
                  << report;
            }
          // R 4.2.2 on all 60 cases, A2 = 7k mod 5 and B3 = k^2 mod 5:
          // cor(a2, b3, method = "kendall") .447214 (cor.test p 5.2e-5) and
          // cor(a2, b3) .422577 (p .00077), three stars both.
          if (pairwise && shape.y.size() == 4) {
            EXPECT_EQ(cellText(report, "A2", 3), code == 2 ? "   .4472***" : "   .4226***") << what;
          }
          if (offset == 0) {
            unmoved = report;
          } else {
            EXPECT_EQ(report, unmoved) << what;
          }
        }
      }
}

// A piece of a report line with its codes for runs of blanks written out.
std::string withBlanks(const std::string& piece) {
  std::string out;
  for (size_t i = 0; i < piece.size(); ++i)
    if (piece[i] == report::blanksCode && i + 1 < piece.size()) out.append(size_t(piece[++i] - 48), ' ');
    else out += piece[i];
  return out;
}

// A variable with itself is counted in its table's rows alone: each of the
// nine coefficients prints on the diagonal what the pairs (x, x) collected and
// counted one by one give. By hand, X = 1,2,2,3,4,4,5,6 has 26 concordant
// pairs of 28, none discordant and 2 tied: tau-a 26 / 28 = .9286, tau-c
// 2 * 6 * 26 / (8^2 * 5) = .9750 (m = 6 values); tau-b, Somers' d and gamma
// are 1, which the diagonal leaves blank. Also a constant K, one and two
// cases, 250 values (the table's most) and 251 (collected), data moved by 1e6.
TEST_F(AssociationRun, VariableWithItselfAsItsCollectedPairs) {
  const std::vector<double> eight = {1, 2, 2, 3, 4, 4, 5, 6};
  const auto xOf = [&](size_t n, size_t i) {
    return n <= eight.size() ? eight[i] : double((i * 37) % (n / 4) + 1);
  };
  for (double offset : {0.0, 1e6})
    for (size_t n : {size_t(1), size_t(2), size_t(8), size_t(1000), size_t(1004)}) {
      std::vector<std::vector<double>> rows;
      for (size_t i = 0; i < n; ++i) rows.push_back({xOf(n, i) + offset, 7 + offset});
      for (int code = 1; code <= 9; ++code) {
        startOver();
        dataSet({{"X", core::TypeNumber, 0, 'z'}, {"K", core::TypeNumber, 0, 'z'}}, rows);
        const std::string report = run(code);
        for (size_t column = 0; column < 2; ++column) {
          core::ValueStore pairs;
          for (const auto& r : rows) pairs.entries.push_back({r[column], r[column]});
          procedures::PairCoefficientWork work;
          const procedures::AssociationCell cell =
              procedures::computeAssociationCell(code, pairs, true, true, work);
          const std::string name = column == 0 ? "X" : "K";
          EXPECT_EQ(cellText(report, name, int(column + 1)),
                    withBlanks(procedures::associationPieces(*fx->st, false, cell).value))
              << "code " << code << ", " << n << " cases, offset " << offset << ", " << name
              << "\n" << report;
        }
        if (n == 8) {
          const std::string byHand = code == 1 ? "   .9286" : code == 3 ? "   .9750" : "   .    ";
          EXPECT_EQ(cellText(report, "X", 1).substr(0, 8), byHand) << code << " " << offset;
        }
      }
    }
}

// Under listwise deletion a variable with itself takes its table from its pair
// with another variable of the same reading (its rows or its columns), which
// sees the same cases; pairwise it is read on its own. X has 4 values and is
// missing wherever Z is 0 (so X and Z together never see Z's 0), Z has 3
// values and missing cases of its own; Y has 7 values, or 600, so that the
// table of X and Y overflows half way and X with itself, whose table would
// come from it, is collected instead. Every diagonal cell, for the nine
// coefficients, prints what the pairs (v, v) of the cases the deletion keeps,
// collected and counted one by one, give.
TEST_F(AssociationRun, VariableWithItselfFromItsPairReadTogether) {
  const double missing = core::systemMissing;
  const char* names[] = {"X", "Y", "Z"};
  for (int yValues : {7, 600}) {
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 600; ++i)
      rows.push_back({i % 3 == 0 ? missing : double(i % 4), double(i % yValues),
                      i % 13 == 0 ? missing : double(i * 7 % 3)});
    for (uint8_t pairwise : {0, 1})
      for (int code = 1; code <= 9; ++code) {
        startOver();
        dataSet({{"X", core::TypeNumber, 0, 'z'}, {"Y", core::TypeNumber, 0, 'z'},
                 {"Z", core::TypeNumber, 0, 'z'}},
                rows);
        fx->st->options.missingPairwise = pairwise;
        const std::string report = run(code);
        for (size_t v = 0; v < 3; ++v) {
          core::ValueStore pairs;
          for (const auto& r : rows) {
            const bool kept = pairwise ? r[v] != missing
                                       : r[0] != missing && r[1] != missing && r[2] != missing;
            if (kept) pairs.entries.push_back({r[v], r[v]});
          }
          procedures::PairCoefficientWork work;
          const procedures::AssociationCell cell =
              procedures::computeAssociationCell(code, pairs, true, true, work);
          EXPECT_EQ(cellText(report, names[v], int(v + 1)),
                    withBlanks(procedures::associationPieces(*fx->st, false, cell).value))
              << "code " << code << ", pairwise " << int(pairwise) << ", Y values " << yValues
              << ", " << names[v] << "\n"
              << report;
        }
      }
  }
}

}  // namespace
