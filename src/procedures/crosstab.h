// Crosstab: the two-way table of every (X, Y) pair with the chosen cell
// contents, page by page, then the contingency statistics (chi-square,
// association measures) or, for two raters, their agreement and kappa.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "data/pair_stream.h"
#include "numeric/distributions.h"
#include "procedures/crosstab_table.h"

namespace procedures {

// True when the list names one of the code characters or holds "ALL".
bool listRequests(const std::string& list, const std::string& codes);

// The statistics of a contingency table; blankValue where one is undefined.
struct CrosstabStatistics {
  bool enoughCategories = false;  // two rows and two columns at least
  double chiSquare = 0, significance = 0, minExpected = 0;
  int32_t degreesOfFreedom = 0, smallExpected = 0, cells = 0;
  double smallExpectedPercent = 0;  // of the cells
  bool phi = false;  // a 2 x 2 table: Phi in place of Cramer's V
  double phiOrCramer = 0, contingency = 0;
  double tauB = 0, tauC = 0, tauSignificance = 0, gamma = 0;
  double somersSymmetric = 0, somersXDependent = 0, somersYDependent = 0;
};

// The agreement of two raters in percent, and kappa in percent.
struct InterRaterAgreement {
  double percent = 0, kappa = 0;
};

// Chi-square and the measures of a sorted contingency table; counts are its
// concordance sums (needed only for the measures).
CrosstabStatistics computeCrosstabStatistics(const CrosstabTable& table,
                                             const numeric::ConcordanceCounts& counts);

// Agreement of a sorted inter-rater table, with agreements pairs of equal values.
InterRaterAgreement computeInterRaterAgreement(const CrosstabTable& table, int32_t agreements);

// The value labels of the two variables, for the table's heads and rows.
struct CrosstabLabels {
  core::ValueLabelTable rows, columns;
};

// The cell contents the content list asks for (codes 1 to 6: row, column and
// total percent, expected value, residual, standardised residual), in order.
std::vector<int> requestedContents(const std::string& list);

// What the table pages print besides the counts, 6-byte where a cell shows it.
struct CrosstabCells {
  std::vector<int> codes;  // the contents, in order
  // values[k]: content codes[k] of cell (i, j) at (i - 1) * columns + j - 1;
  // blankValue where a total it divides by is 0 (a category of one rater only).
  std::vector<std::vector<double>> values;
  std::vector<double> rowPercent, columnPercent;  // of N, per row and per column
};

CrosstabCells computeCrosstabCells(const CrosstabTable& table, const std::vector<int>& codes);

// The table pages of a sorted table and its cells (nothing when the table
// content is off); category values with the decimals of their variables.
void writeCrosstabTable(core::ProgramState& st, const CrosstabTable& table,
                        const CrosstabCells& cells, int xVariable, int yVariable,
                        const CrosstabLabels& labels, int xDecimals, int yDecimals);
// The line that says what the options left out of the report of `validCases`
// cases: the cells when the table content is off (and the statistics when they
// are off too); empty when the table is shown.
std::string crosstabLeftOutNote(const core::OptionSet& opts, size_t validCases);
// The statistics lines the statistics list asks for.
void writeCrosstabStatistics(core::ProgramState& st, const CrosstabStatistics& stats);
void writeInterRaterAgreement(core::ProgramState& st, const InterRaterAgreement& agreement);

// The crosstab command, one pair: counts the table while the pair is read,
// then reports.
data::PairAccumulation streamCrosstab(core::ProgramState& st);

}  // namespace procedures
