/*
 * Builds the cross-tabulation of one X and Y pair and writes its report. streamCrosstab returns
 * two callbacks sharing one accumulator: the first adds each batch of pairs to the table and
 * counts pairs with equal values, and the second calls writeCrosstab at the end. writeCrosstab
 * sorts the table and writes it in pages of columns with the requested cell contents. It then
 * writes either the inter-rater agreement or the requested statistics, whose concordance counts
 * come from the table or, once the table is full, from every pair collected again. Many
 * intermediate values are rounded with roundReal48 before use.
 */
#include "procedures/crosstab.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "data/analysis_checks.h"
#include "data/value_labels.h"
#include "data/value_store.h"
#include "numeric/real48.h"
#include "procedures/category_value.h"
#include "procedures/concordance_count.h"
#include "procedures/pair_coefficient.h"
#include "report/number_format.h"
#include "report/report_writer.h"
#include "report/text_ops.h"

namespace procedures {

namespace {

constexpr char bar = char(0xB3);    // vertical line
constexpr char cross = char(0xC5);  // vertical and horizontal
constexpr char line = char(0xC4);   // horizontal line
const std::string crlf = "\r\n";

// The labels of the cell contents 1..6, each 8 characters.
const char* const contentLabels[7] = {"",         "Row Pct ", "Col Pct ", "Tot Pct ",
                                      "Exp Val ", "Residual", "Std Res "};

std::string lineOf(int n) { return std::string(size_t(n), line); }

// Characters first..first+count-1 (from 1) of a label, possibly fewer.
std::string labelPart(const std::string& label, size_t first, size_t count) {
  // first counts from 1, so first - 1 is the offset, and substr stops at the label's end. A
  // 12-character label gives characters 9..12 for labelPart(l, 9, 8); a label of 8 characters
  // gives an empty string.
  return first - 1 < label.size() ? label.substr(first - 1, count) : std::string();
}

// a / b in percent; blankValue when b is 0.
double percentOf(double a, double b) { return b == 0 ? core::blankValue : a / b * 100; }

// Content code 1..6 of cell (i, j); blankValue where a total it divides by is 0
// (a category of one rater only).
double cellContent(const CrosstabTable& t, int code, int i, int j) {
  // The expected count divides the column total by the pair count before multiplying by the row
  // total: a column of 20, a row of 30 and 100 pairs give 20 / 100 * 30 = 6.
  const double n = t.count(i, j), rowTotal = t.rowTotals[size_t(i - 1)];
  const double columnTotal = t.columnTotals[size_t(j - 1)], total = t.pairCount;
  const double expected = columnTotal / total * rowTotal;
  double v = core::blankValue;
  switch (code) {
    case 1: v = percentOf(n, rowTotal); break;
    case 2: v = percentOf(n, columnTotal); break;
    case 3: v = n / total * 100; break;
    case 4: v = expected; break;
    case 5: v = n - expected; break;
    // Standardized residual: 9 observed against 6 expected gives 3 / sqrt(6), about 1.22. An
    // expected count of 0 leaves it blank.
    case 6: v = expected > 0 ? (n - expected) / std::sqrt(expected) : core::blankValue; break;
  }
  // blankValue passes through unrounded so the marker keeps its exact value; every other content
  // is rounded with roundReal48.
  return v == core::blankValue ? v : numeric::roundReal48(v);
}

// A run of columns first..last (from 1) printed side by side; only the last page carries the Total
// column.
struct Page {
  int first, last;
  bool isLast;
};

// Holds references, so the table, cells and labels must outlive the writing of every page.
struct PageContext {
  const CrosstabTable& table;
  const CrosstabCells& cells;
  int xVar, yVar;
  const CrosstabLabels& labels;
  int xDecimals, yDecimals;
};

// Writes one page in this order: a header naming the contents, a line of column values, a rule,
// then for each row a count line, one line per content and a separator, and finally the column
// totals and column percentages.
void writePage(core::ProgramState& st, const PageContext& c, const Page& pg) {
  const auto& dict = st.data.dict;
  const CrosstabTable& t = c.table;
  const CrosstabLabels& labels = c.labels;
  const std::vector<int>& contents = c.cells.codes;
  const int xVar = c.xVar, yVar = c.yVar;
  // A column label is spread over two header lines, characters 1..8 on the first and 9..16 on the
  // second; a column without a label gets nine blanks on both.
  auto columnLabel = [&](int j) { return data::valueLabelOf(labels.columns, t.columnValues[size_t(j - 1)]); };
  auto secondHalfOfLabels = [&](std::string& text) {
    for (int j = pg.first; j <= pg.last; ++j) {
      const std::string l = columnLabel(j);
      text += l.empty() ? report::codedBlanks(9) + bar
                        : " " + report::padRight(labelPart(l, 9, 8), 8) + bar;
    }
  };

  std::string open =
      crlf + report::padRight(dict.variables[size_t(yVar)].name + "->", 12) + "Count  " + bar;
  for (int j = pg.first; j <= pg.last; ++j) {
    const std::string l = columnLabel(j);
    open += l.empty() ? report::codedBlanks(9) + bar
                      : " " + report::padRight(labelPart(l, 1, 8), 8) + bar;
  }
  // Each write emits the line built on the previous turn, so the Y name, Count and first label
  // halves come first. With contents 1 and 2 the lines are Count, then Row Pct beside the second
  // label halves, then Col Pct, written after the loop.
  for (size_t k = 0; k < contents.size(); ++k) {
    report::writeReportLine(st, open);
    open = report::padLeft(std::string(contentLabels[contents[k]]) + " " + bar, 20);
    if (k == 0) secondHalfOfLabels(open);
  }
  report::writeReportLine(st, open);
  // With no contents, the second halves of the labels still get a line of their own.
  if (contents.empty()) {
    std::string l = report::codedBlanks(19) + bar;
    secondHalfOfLabels(l);
    report::writeReportLine(st, l);
  }

  std::string values = report::codedBlanks(19) + bar;
  for (int j = pg.first; j <= pg.last; ++j)
    values += formatCategoryValue(st, yVar, t.columnValues[size_t(j - 1)], 8, c.yDecimals) +
              " " + bar;
  // The Total heading, the row totals and the grand totals appear only on the last page.
  if (pg.isLast) values += report::codedBlanks(3) + "Total";
  report::writeReportLine(st, values);

  std::string rule = report::padRight(dict.variables[size_t(xVar)].name, 10) + lineOf(9);
  for (int j = pg.first; j <= pg.last; ++j) rule += cross + lineOf(9);
  rule += cross;
  if (pg.isLast) rule += lineOf(8);
  report::writeReportLine(st, rule);

  for (int i = 1; i <= t.rows(); ++i) {
    const double rowValue = t.rowValues[size_t(i - 1)];
    const uint32_t rowTotal = t.rowTotals[size_t(i - 1)];
    std::string countLine = report::codedBlanks(10) +
                            formatCategoryValue(st, xVar, rowValue, 8, c.xDecimals) + " " + bar;
    for (int j = pg.first; j <= pg.last; ++j) {
      const uint32_t n = t.count(i, j);
      // A cell with no pairs prints as blanks rather than 0.
      countLine +=
          n > 0 ? report::intToText(int32_t(n), 8) + " " + bar : report::codedBlanks(9) + bar;
    }
    if (pg.isLast) countLine += report::intToText(int32_t(rowTotal), 8);
    report::writeReportLine(st, countLine);

    // The row's label, cut to 16 characters, opens the row's first content line; later content
    // lines open with blanks.
    const std::string label = data::valueLabelOf(labels.rows, rowValue);
    const std::string labelStart =
        label.empty() ? report::codedBlanks(19) + bar
                      : "  " + report::padRight(labelPart(label, 1, 16), 16) + " " + bar;
    const double rowPercent = c.cells.rowPercent[size_t(i - 1)];
    for (size_t k = 0; k < contents.size(); ++k) {
      std::string l = k == 0 ? labelStart : report::codedBlanks(19) + bar;
      for (int j = pg.first; j <= pg.last; ++j)
        l += report::formatNumber(st, c.cells.values[k][size_t((i - 1) * t.columns() + j - 1)], 8, 1) +
             " " + bar;
      // On the last page the row percentage sits beside the first content line, or on a line of
      // its own when no contents are shown.
      if (k == 0 && pg.isLast) l += report::formatNumber(st, rowPercent, 8, 1);
      report::writeReportLine(st, l);
    }
    if (contents.empty() && pg.isLast) {
      std::string l = labelStart;
      for (int j = pg.first; j <= pg.last; ++j) l += report::codedBlanks(9) + bar;
      report::writeReportLine(st, l + report::formatNumber(st, rowPercent, 8, 1));
    }
    // Below the last row the rule also runs under the row values and closes the table; between
    // rows it starts at the first column.
    std::string r = i == t.rows() ? report::codedBlanks(10) + lineOf(9) : report::codedBlanks(19);
    for (int j = pg.first; j <= pg.last; ++j) r += cross + lineOf(9);
    report::writeReportLine(st, r + cross);
  }

  std::string column = report::codedBlanks(12) + "Column";
  std::string total = report::codedBlanks(13) + "Total";
  for (int j = pg.first; j <= pg.last; ++j) {
    column += report::intToText(int32_t(t.columnTotals[size_t(j - 1)]), 10);
    // The Total line carries the column percentages under the column counts.
    total += report::formatNumber(st, c.cells.columnPercent[size_t(j - 1)], 10, 1);
  }
  if (pg.isLast) {
    column += report::intToText(t.pairCount, 10);
    total += report::codedBlanks(5) + "100.0";
  }
  report::writeReportLine(st, column);
  report::writeReportLine(st, total);
  // A blank line separates pages; nothing follows the last page here.
  if (!pg.isLast) report::writeReportLine(st, "");
}

}  // namespace

// ALL anywhere in the list requests everything. Otherwise codes is a set of single characters, and
// any one of them in the list is enough: a list "1 6" answers true for "23678" because of the 6.
bool listRequests(const std::string& list, const std::string& codes) {
  if (list.find("ALL") != std::string::npos) return true;
  return list.find_first_of(codes) != std::string::npos;
}

CrosstabStatistics computeCrosstabStatistics(const CrosstabTable& t,
                                             const numeric::ConcordanceCounts& counts) {
  CrosstabStatistics s;
  const int r = t.rows(), c = t.columns();
  // A table of one row or one column yields only this flag; every other field keeps its default.
  s.enoughCategories = r > 1 && c > 1;
  if (!s.enoughCategories) return s;
  const double n = t.pairCount;
  bool first = true;
  for (int i = 1; i <= r; ++i)
    for (int j = 1; j <= c; ++j) {
      // Expected counts are rounded with roundReal48 before they are counted, compared and summed,
      // using the same order of division as cellContent.
      const double e =
          numeric::roundReal48(double(t.columnTotals[size_t(j - 1)]) / n * t.rowTotals[size_t(i - 1)]);
      // smallExpected counts every cell with e below 5. minExpected takes the first cell's e and
      // then any smaller one.
      if (e < 5) ++s.smallExpected;
      if (first || e < s.minExpected) s.minExpected = e;
      first = false;
      // An empty row or column (left by a full table) adds nothing.
      if (e > 0) s.chiSquare += (t.count(i, j) - e) * (t.count(i, j) - e) / e;
    }
  // A 3 by 4 table gives 6 degrees of freedom and 12 cells; 3 cells below 5 make 25 percent.
  s.degreesOfFreedom = (c - 1) * (r - 1);
  s.cells = c * r;
  s.smallExpectedPercent = double(s.smallExpected) / s.cells * 100;
  // Both arguments of the upper tail are rounded with roundReal48.
  s.significance = numeric::chiSquareUpperTail(numeric::roundReal48(s.chiSquare),
                                               numeric::roundReal48(s.degreesOfFreedom));
  const double m = std::min(r, c);
  // Phi applies only to a 2 by 2 table; otherwise Cramer's V divides by n(m - 1). Chi-square 24,
  // 100 pairs and m = 3 give sqrt(24 / 200), about 0.346, and a contingency coefficient of sqrt(24
  // / 124), about 0.440.
  s.phi = r == 2 && c == 2;
  s.phiOrCramer = s.phi ? std::sqrt(s.chiSquare / n) : std::sqrt(s.chiSquare / (n * (m - 1)));
  s.contingency = std::sqrt(s.chiSquare / (s.chiSquare + n));

  // The copy takes the smaller dimension m and leaves the caller's counts unchanged. Every
  // concordance coefficient and the one tau significance read the copy together with the table's
  // pair count.
  numeric::ConcordanceCounts k = counts;
  k.smallerDimension = int32_t(m);
  const int32_t pairs = t.pairCount;
  s.tauB = concordanceCoefficient(KendallTauB, k, pairs);
  s.tauC = concordanceCoefficient(KendallTauC, k, pairs);
  s.tauSignificance = numeric::concordanceSignificance(k, pairs);
  s.gamma = concordanceCoefficient(Gamma, k, pairs);
  s.somersSymmetric = concordanceCoefficient(SomersDSymmetric, k, pairs);
  s.somersXDependent = concordanceCoefficient(SomersDXDependent, k, pairs);
  s.somersYDependent = concordanceCoefficient(SomersDYDependent, k, pairs);
  return s;
}

// The chance agreement pe sums, over positions 1..min(rows, columns), the i-th column total over n
// times the i-th row total, rounding each partial sum. Rows and columns are paired by position,
// not by value.
InterRaterAgreement computeInterRaterAgreement(const CrosstabTable& t, int32_t agreements) {
  InterRaterAgreement a;
  const double n = t.pairCount;
  double sum = 0;
  for (int i = 1; i <= std::min(t.rows(), t.columns()); ++i)
    sum = numeric::roundReal48(sum + t.columnTotals[size_t(i - 1)] / n * t.rowTotals[size_t(i - 1)]);
  const double pe = numeric::roundReal48(sum / n);
  // With 50 pairs, 40 agreements and pe = 0.5, the percentage is 80 and kappa is (0.8 - 0.5) / 0.5
  // * 100 = 60.
  a.percent = agreements / n * 100;
  // Every pair in one category of both raters: no agreement beyond chance to measure.
  a.kappa = pe < 1 ? (agreements / n - pe) / (1 - pe) * 100 : core::blankValue;
  return a;
}

// Codes come out in ascending order whatever the list's order: "5 1" gives 1 then 5, and ALL gives
// all six.
std::vector<int> requestedContents(const std::string& list) {
  std::vector<int> codes;
  for (int code = 1; code <= 6; ++code)
    if (listRequests(list, std::string(1, char('0' + code)))) codes.push_back(code);
  return codes;
}

// Keeps one vector per requested code, each holding every cell of the table row-major, plus the
// row and column totals as percentages of the pair count.
CrosstabCells computeCrosstabCells(const CrosstabTable& t, const std::vector<int>& codes) {
  CrosstabCells cells;
  cells.codes = codes;
  const double n = t.pairCount;
  for (uint32_t total : t.rowTotals) cells.rowPercent.push_back(total / n * 100);
  for (uint32_t total : t.columnTotals) cells.columnPercent.push_back(total / n * 100);
  for (int code : codes) {
    std::vector<double> values;
    values.reserve(size_t(t.rows()) * size_t(t.columns()));
    for (int i = 1; i <= t.rows(); ++i)
      for (int j = 1; j <= t.columns(); ++j) values.push_back(cellContent(t, code, i, j));
    cells.values.push_back(std::move(values));
  }
  return cells;
}

void writeCrosstabTable(core::ProgramState& st, const CrosstabTable& t, const CrosstabCells& cells,
                        int xVariable, int yVariable, const CrosstabLabels& labels, int xDecimals,
                        int yDecimals) {
  // Nothing is written when table contents are off; crosstabLeftOutNote reports that case instead.
  if (st.options.crosstabContents == 0) return;
  // Nineteen characters go to the row values and each column takes ten. A width of 80 gives 6
  // columns per page, so 13 columns print as 1..6, 7..12 and 13, only the last with totals; a
  // width under 29 still prints one column per page.
  const int perPage = std::max(1, (st.options.outputWidth - 19) / 10);
  const int c = t.columns();
  const PageContext context{t, cells, xVariable, yVariable, labels, xDecimals, yDecimals};
  for (int first = 1; first <= c; first += perPage) {
    const int last = std::min(first + perPage - 1, c);
    writePage(st, context, {first, last, last == c});
  }
}

void writeCrosstabStatistics(core::ProgramState& st, const CrosstabStatistics& s) {
  const std::string list = st.options.crosstabStatisticList.str();
  using report::codedBlanks;
  using report::formatNumber;
  // Statistics need two rows and two columns; otherwise the two messages end the output, whatever
  // the list says.
  if (s.enoughCategories) {
    if (listRequests(list, "1")) {
      report::writeReportLine(st, crlf + " Chi-Square" + codedBlanks(4) + "D.F." + codedBlanks(6) +
                                      "Significance" + codedBlanks(6) + "Min E.F." +
                                      codedBlanks(6) + "Cells with E.F. < 5");
      report::writeReportLine(st, " ----------" + codedBlanks(4) + "----" + codedBlanks(6) +
                                      "------------" + codedBlanks(6) + "--------" +
                                      codedBlanks(6) + "------------------- " + crlf);
      report::writeReportLine(
          st, formatNumber(st, s.chiSquare, 11, 4) + report::intToText(s.degreesOfFreedom, 8) +
                  formatNumber(st, s.significance, 15, 4) + formatNumber(st, s.minExpected, 17, 3) +
                  report::intToText(s.smallExpected, 8) + " OF " + report::intToText(s.cells, 4) +
                  " (" + formatNumber(st, s.smallExpectedPercent, 5, 1) + "%)");
      report::writeReportLine(st, "");
    }
  } else {
    report::writeReportLine(
        st, crlf + "*** Statistics cannot be computed when # of non-empty rows or colums is 1 ***");
    report::writeReportLine(st, "CANNOT BE COMPUTED - NO VALID CASE");
    return;
  }
  // Somers' D (code 9) has a table of its own. Codes 2, 3, 6, 7 and 8 share the next table, whose
  // header is written only when one of them is listed.
  if (listRequests(list, "9")) {
    report::writeReportLine(st, crlf + codedBlanks(7) + "Statistic" + codedBlanks(14) +
                                    "Symmetric" + codedBlanks(7) + "X Dependent" + codedBlanks(7) +
                                    "Y Dependent");
    report::writeReportLine(st, codedBlanks(7) + "---------" + codedBlanks(14) + "---------" +
                                    codedBlanks(7) + "-----------" + codedBlanks(7) +
                                    "-----------" + crlf + crlf);
    report::writeReportLine(st, "Somers' D " + formatNumber(st, s.somersSymmetric, 29, 5) +
                                    formatNumber(st, s.somersXDependent, 18, 5) +
                                    formatNumber(st, s.somersYDependent, 18, 5));
    report::writeReportLine(st, "");
  }
  if (!listRequests(list, "23678")) return;
  // The significance of the taus is that of one direction of association.
  const std::string oneTailed = " (1-tailed)";
  report::writeReportLine(st, codedBlanks(8) + "Statistic" + codedBlanks(17) + "Value" +
                                  codedBlanks(10) + "Significance");
  report::writeReportLine(st, codedBlanks(8) + "---------" + codedBlanks(17) + "-----" +
                                  codedBlanks(10) + "------------" + crlf);
  // Phi and Cramer's V share code 2; the label follows the choice made in
  // computeCrosstabStatistics.
  if (listRequests(list, "2"))
    report::writeReportLine(st, s.phi ? "Phi" + formatNumber(st, s.phiOrCramer, 35, 5)
                                      : "Cramer's V" + formatNumber(st, s.phiOrCramer, 29, 5));
  if (listRequests(list, "3"))
    report::writeReportLine(st, "Contingency Coefficient" + formatNumber(st, s.contingency, 16, 5));
  if (listRequests(list, "6"))
    report::writeReportLine(st, "Kendall's Tau-b" + formatNumber(st, s.tauB, 24, 5) +
                                    formatNumber(st, s.tauSignificance, 20, 4) + oneTailed);
  if (listRequests(list, "7"))
    report::writeReportLine(st, "Kendall's Tau-c" + formatNumber(st, s.tauC, 24, 5) +
                                    formatNumber(st, s.tauSignificance, 20, 4) + oneTailed);
  if (listRequests(list, "8"))
    report::writeReportLine(st, "Gamma" + formatNumber(st, s.gamma, 34, 5));
  report::writeReportLine(st, "");
}

void writeInterRaterAgreement(core::ProgramState& st, const InterRaterAgreement& a) {
  report::writeReportLine(st, crlf + "  INTER-RATERS AGREEMENT" + crlf);
  report::writeReport(st, report::codedBlanks(4) +
                              "Pct agreement = " + report::formatNumber(st, a.percent, 5, 1) + "%");
  report::writeReportLine(
      st, report::codedBlanks(8) + "Kappa = " + report::formatNumber(st, a.kappa, 5, 1) + "%");
}

// Returns an empty string when the cells are shown. With contents off, 120 valid cases give " 120
// valid cases; cells not shown (Table content : No)".
std::string crosstabLeftOutNote(const core::OptionSet& opts, size_t validCases) {
  if (opts.crosstabContents != 0) return "";
  std::string note = " " + std::to_string(validCases) +
                     " valid cases; cells not shown (Table content : No)";
  // The inter-rater agreement is printed whatever Statistics says.
  if (opts.crosstabStatistics == 0 && opts.crosstabTableType != 1)
    note += ", no statistics (Statistics : No)";
  return note;
}

namespace {

// The table of a pair while it is read, and the pairs the two raters agree on.
struct CrosstabAccumulator {
  CrosstabTable table;
  bool interRater = false;
  // Counts every pair whose two values are equal, whatever interRater says; only the inter-rater
  // report reads it.
  int32_t agreements = 0;
};

// The concordance sums the statistics need: from the table, or, when a 251st
// value left pairs out of it, from every pair, collected and sorted. A
// collection stopped by Escape or by lack of memory leaves the counts empty
// and returns false.
bool concordanceOf(core::ProgramState& st, const CrosstabTable& table,
                   numeric::ConcordanceCounts& counts) {
  // When the table is not full, every pair is in it, so the table alone gives the counts.
  if (!tableFull(table)) {
    counts = countConcordance(table);
    return true;
  }
  // The collection would set the procedure's heap mark above the table.
  const size_t mark = st.memory.mark;
  data::collectPairs(st, st.run.pairX, st.run.pairY);
  st.memory.mark = mark;
  if (st.abortFlag) return false;
  ConcordanceWork work;
  // The count runs over every pair just collected into the store's entries.
  counts = countConcordantPairs(std::span<const core::ValueEntry>(st.data.store.entries), work);
  return true;
}

void writeCrosstab(core::ProgramState& st, CrosstabAccumulator& acc, const data::PairTally& tally) {
  // An optional hook, called only when it is set.
  if (st.run.showFreeMemory) st.run.showFreeMemory(st);
  const auto& opts = st.options;
  CrosstabTable& table = acc.table;
  // The room checked is that of the largest possible table, crosstabMaxCategories squared 32-bit
  // counts. Without it the pair goes to checkPair and nothing more is written.
  if (!data::memoryAvailable(st, sizeof(uint32_t) * crosstabMaxCategories * crosstabMaxCategories)) {
    data::checkPair(st, st.run.pairX, st.run.pairY);
    return;
  }
  const int xVar = st.data.xList.vars[size_t(st.run.pairX)];
  const int yVar = st.data.yList.vars[size_t(st.run.pairY)];
  CrosstabLabels labels{data::loadValueLabels(st, xVar), data::loadValueLabels(st, yVar)};
  if (table.pairCount == 0) {
    report::writeReportLine(st, crlf + "*** No valid case ***");
    return;
  }
  // The table is sorted before any content, page or statistic reads it.
  sortCrosstab(table);
  if (opts.crosstabContents != 0) {
    const CrosstabCells cells =
        computeCrosstabCells(table, requestedContents(opts.crosstabContentList.str()));
    writeCrosstabTable(st, table, cells, xVar, yVar, labels, tally.printDecimalsX,
                       tally.printDecimalsY);
  }
  const std::string leftOut = crosstabLeftOutNote(opts, size_t(table.pairCount));
  if (!leftOut.empty()) report::writeReportLine(st, crlf + leftOut);

  // An inter-rater table prints the agreement in place of the statistics, even when Statistics is
  // off.
  if (acc.interRater) {
    writeInterRaterAgreement(st, computeInterRaterAgreement(table, acc.agreements));
    return;
  }
  if (opts.crosstabStatistics == 0) return;
  // counts are filled only when the list names one of 2, 3, 6, 7, 8 or 9 and the table has two
  // rows and two columns. Otherwise they stay default, and writeCrosstabStatistics prints none of
  // the coefficients read from them. A failed collection hands the pair to checkPair.
  numeric::ConcordanceCounts counts;
  if (listRequests(opts.crosstabStatisticList.str(), "236789") && table.rows() > 1 &&
      table.columns() > 1 && !concordanceOf(st, table, counts)) {
    data::checkPair(st, st.run.pairX, st.run.pairY);
    return;
  }
  writeCrosstabStatistics(st, computeCrosstabStatistics(table, counts));
}

}  // namespace

data::PairAccumulation streamCrosstab(core::ProgramState& st) {
  // Through the shared_ptr both callbacks hold the one accumulator, which lives as long as either
  // callback does.
  auto acc = std::make_shared<CrosstabAccumulator>();
  acc->interRater = st.options.crosstabTableType == 1;
  startCrosstab(acc->table);
  return {[acc](std::span<const data::PairValue> pairs) {
            for (const data::PairValue& p : pairs) {
              addCrosstabPair(acc->table, p.x, p.y, acc->interRater);
              // The comparison adds 1 for equal values and 0 otherwise.
              acc->agreements += p.x == p.y;
            }
          },
          [acc](core::ProgramState& st, const data::PairTally& tally, const data::PairWalk&) {
            writeCrosstab(st, *acc, tally);
          }};
}

}  // namespace procedures
