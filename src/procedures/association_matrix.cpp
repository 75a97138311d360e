#include "procedures/association_matrix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/estimator_table.h"
#include "data/analysis_checks.h"
#include "data/memory.h"
#include "data/pair_stream.h"
#include "data/value_store.h"
#include "procedures/crosstab_table.h"
#include "procedures/pearson.h"
#include "procedures/concordance_on_disk.h"
#include "procedures/correlation_on_disk.h"
#include "procedures/rank_test_common.h"
#include "procedures/significance_marks.h"
#include "procedures/tails.h"
#include "report/indicator.h"
#include "report/report_writer.h"

namespace procedures {

namespace {

int variableAt(const core::VarList& list, int position) { return list.vars[size_t(position)]; }

// A cell whose pairs went to disk: its counts from the sorted runs. False, with
// the reason written when it is not Escape, when they could not be counted.
bool cellOnDisk(core::ProgramState& st, int code, bool sameVariable, AssociationCell& cell) {
  numeric::ConcordanceCounts counts;
  const int32_t n = int32_t(st.data.store.runEntries);
  double v = core::blankValue;
  const bool counted = code == Spearman || code == Pearson ? correlationOnDisk(st, code, v)
                                                           : countConcordanceOnDisk(st, counts);
  if (!counted) {
    if (st.outOfMemoryFlag || !st.data.store.runError.empty()) data::writeAbortReason(st);
    return false;
  }
  if (code != Spearman && code != Pearson) v = concordanceCoefficient(code, counts, n);
  cell = associationCellOf(code, v, counts, n, sameVariable, st.options.twoTailed != 0);
  return true;
}

}  // namespace

const char* associationName(int code) {
  return code >= KendallTauA && code <= Pearson ? core::estimatorName(code) : "";
}

bool hasProbabilityFooter(int code) {
  return code == KendallTauA || code == KendallTauB || code == KendallTauC || code == Spearman ||
         code == Pearson;
}

AssociationCell associationCellOf(int code, double value, const numeric::ConcordanceCounts& counts,
                                  int32_t cases, bool sameVariable, bool twoTailed) {
  AssociationCell c;
  c.cases = cases;
  const double v = r48(value);
  if (v == core::blankValue || (sameVariable && v == 1)) return c;
  c.value = v;
  double p = core::blankValue;
  if (code >= KendallTauA && code <= SomersDYDependent)
    p = numeric::concordanceSignificance(counts, c.cases);
  else if (code == Pearson)
    p = numeric::correlationProbability(v, c.cases);
  else if (code == Spearman)
    p = numeric::correlationProbabilityOfPairs(v, c.cases);
  c.probability = r48(tailedProbability(p, twoTailed));
  return c;
}

namespace {

// What a cell counts while its pair's cases are read, when it needs no order:
// Pearson's sums, or the concordance counts of its table.
struct StreamedCell {
  int32_t pairs = 0;
  PairSums sums;
  numeric::ConcordanceCounts counts;
  bool counted = false;  // false: a value found no room in the table, the pair must be collected
};

// The cells one reading of the cases counts together, at most: each holds a
// table of 250 by 250 counts (250 KB).
constexpr size_t cellsPerReading = 8;

// A cell to be counted by the next reading, and its table.
struct CellUnderWay {
  data::ListPair pair;
  StreamedCell cell;
  CrosstabTable* table = nullptr;
  bool full = false;
  bool oneVariable = false;  // a variable with itself: its table in the rows alone
};

// Where a variable with itself takes its table from, instead of reading its
// cases: the table of its pair with another variable in the same reading, its
// rows (the variable is that pair's X) or its columns.
struct TableSource {
  size_t cell;
  bool rows;
};

// Under listwise deletion a case enters every cell of a reading or none, so a
// variable with itself counts what the rows (or columns) of its pair with
// another variable count: the same values, each as often. Not for Pearson's
// sums, nor when pairwise deletion or keyboard data give each pair its own
// cases.
std::vector<std::optional<TableSource>> tableSources(const core::ProgramState& st, int code,
                                                     const std::vector<CellUnderWay>& cells) {
  std::vector<std::optional<TableSource>> sources(cells.size());
  if (code == Pearson || st.options.missingPairwise || st.keyboardMode) return sources;
  const auto& d = st.data;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!cells[i].oneVariable) continue;
    const int v = variableAt(d.xList, cells[i].pair.x);
    for (size_t j = 0; j < cells.size() && !sources[i]; ++j) {
      if (cells[j].oneVariable) continue;
      if (variableAt(d.xList, cells[j].pair.x) == v) sources[i] = TableSource{j, true};
      else if (variableAt(d.yList, cells[j].pair.y) == v) sources[i] = TableSource{j, false};
    }
  }
  return sources;
}

// Counts the cells in one reading of the cases, each as a reading of its own
// pair would: Pearson's sums, or the table and then its concordance counts.
// Without `read` nothing is read: the counts of no pairs, as for a pair whose
// variables are not read.
void streamCells(core::ProgramState& st, int code, std::vector<CellUnderWay>& cells, bool read) {
  const std::vector<std::optional<TableSource>> sources = tableSources(st, code, cells);
  std::vector<data::ListPair> pairs;
  std::vector<size_t> cellOfPair;  // the cells read, by their place among the pairs
  for (size_t i = 0; i < cells.size(); ++i) {
    CellUnderWay& c = cells[i];
    if (code != Pearson) startCrosstab(*c.table);
    if (sources[i]) continue;
    pairs.push_back(c.pair);
    cellOfPair.push_back(i);
  }
  if (read) {
    data::forEachValidPairOf(
        st, pairs,
        [&](size_t k, int32_t, double a, double b) {
          CellUnderWay& c = cells[cellOfPair[k]];
          ++c.cell.pairs;
          if (code == Pearson) addPair(c.cell.sums, a, b);
          else if (!c.full)
            c.full = c.oneVariable ? !addCrosstabValue(*c.table, a)
                                   : !addCrosstabPair(*c.table, a, b, false);
          return true;
        },
        [](size_t) {});
    data::showPairWait(st);
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!sources[i]) continue;
    // A table that stopped at a value it had no room for counted only the
    // cases before it: the variable with itself is then collected, as its
    // source is.
    CellUnderWay& c = cells[i];
    const CellUnderWay& from = cells[sources[i]->cell];
    c.cell.pairs = from.cell.pairs;
    c.full = from.full || tableFull(*from.table);
    if (c.full) continue;
    c.table->rowValues = sources[i]->rows ? from.table->rowValues : from.table->columnValues;
    c.table->rowTotals = sources[i]->rows ? from.table->rowTotals : from.table->columnTotals;
    c.table->pairCount = from.table->pairCount;
  }
  for (CellUnderWay& c : cells) {
    c.cell.counted = code == Pearson || (!c.full && !tableFull(*c.table));
    if (c.cell.counted && code != Pearson) {
      if (c.oneVariable) {
        c.cell.counts = countConcordanceOfOne(*c.table);
        continue;
      }
      sortCrosstab(*c.table);
      c.cell.counts = countConcordance(*c.table);
    }
  }
}

// The cells of the matrix in the order they are printed, by their list
// positions: column groups, their rows, the row's columns.
std::vector<data::ListPair> printOrder(const core::ProgramState& st, int perLine) {
  std::vector<data::ListPair> order;
  const int columns = st.data.yList.count;
  for (int first = 1; first <= columns; first += perLine)
    for (int row = 1; row <= st.data.xList.count; ++row)
      for (int j = first; j <= std::min(first + perLine - 1, columns); ++j) order.push_back({row, j});
  return order;
}

// The cells counted ahead of their turn, by list positions, and where the
// next reading starts looking for cells to count.
struct CellsAhead {
  std::array<CrosstabTable, cellsPerReading> tables;  // the readings', kept from one to the next
  std::vector<data::ListPair> order;
  size_t next = 0;
  std::map<std::pair<int, int>, StreamedCell> counted;
};

// The streamed cell at (row, column): counted by an earlier reading, or by a
// reading now that also counts the cells after it in print order that will
// need one - up to cellsPerReading of them, leaving out those whose pair is
// not read and those that will be the transposed of a cell before them.
StreamedCell streamCell(core::ProgramState& st, int code, int row, int column, CellsAhead& ahead,
                        const std::map<std::pair<int, int>, StreamedCell>& streamed) {
  if (const auto found = ahead.counted.find({row, column}); found != ahead.counted.end()) {
    StreamedCell c = found->second;
    ahead.counted.erase(found);
    return c;
  }
  const auto& d = st.data;
  while (ahead.next < ahead.order.size() &&
         (ahead.order[ahead.next].x != row || ahead.order[ahead.next].y != column))
    ++ahead.next;
  std::vector<CellUnderWay> cells;
  std::set<std::pair<int, int>> planned;  // by variables
  for (size_t q = ahead.next; q < ahead.order.size() && cells.size() < cellsPerReading; ++q) {
    const data::ListPair p = ahead.order[q];
    const int xv = variableAt(d.xList, p.x), yv = variableAt(d.yList, p.y);
    const bool first = q == ahead.next;
    if (!first && (!data::pairReadable(st, p.x, p.y) || streamed.count({yv, xv}) ||
                   streamed.count({xv, yv}) || planned.count({yv, xv}) || planned.count({xv, yv})))
      continue;
    planned.insert({xv, yv});
    cells.emplace_back();
    cells.back().pair = p;
    cells.back().table = &ahead.tables[cells.size() - 1];
    cells.back().oneVariable = xv == yv;
  }
  const bool read = data::pairReadable(st, row, column);
  if (!read) cells.resize(1);
  streamCells(st, code, cells, read);
  for (size_t k = 1; k < cells.size(); ++k)
    ahead.counted[{cells[k].pair.x, cells[k].pair.y}] = cells[k].cell;
  return cells.front().cell;
}

// The cell of (y, x) from that of (x, y): the same pairs with their values
// exchanged, whose counts are those of the transposed table.
StreamedCell transposed(const StreamedCell& c) {
  StreamedCell t = c;
  t.sums = mirrored(c.sums);
  std::swap(t.counts.rowTiePairs, t.counts.columnTiePairs);
  std::swap(t.counts.rowTieTriples, t.counts.columnTieTriples);
  return t;
}

AssociationCell cellOfStreamed(int code, const StreamedCell& c, bool sameVariable, bool twoTailed) {
  const double v = code == Pearson ? pearsonR(c.sums)
                                   : concordanceCoefficient(code, c.counts, c.pairs);
  return associationCellOf(code, v, c.counts, c.pairs, sameVariable, twoTailed);
}

}  // namespace

AssociationCell computeAssociationCell(int code, const core::ValueStore& store, bool sameVariable,
                                       bool twoTailed, PairCoefficientWork& work) {
  numeric::ConcordanceCounts counts;
  const double v = pairCoefficient(code, store, counts, work);
  return associationCellOf(code, v, counts, store.pairCount(), sameVariable, twoTailed);
}

bool countsOnDisk(int code) { return code >= KendallTauA && code <= Gamma; }

AssociationPieces associationPieces(const core::ProgramState& st, bool exact,
                                    const AssociationCell& cell) {
  using namespace report;
  AssociationPieces pieces;
  pieces.cases = codedBlanks(4) + "(" + intToText(cell.cases, 5) + ")";
  if (cell.value == core::blankValue) {
    pieces.value = codedBlanks(3) + "." + codedBlanks(7);
    pieces.probability = codedBlanks(4) + "P= ." + codedBlanks(3);
    return pieces;
  }
  pieces.value = formatNumber(st, cell.value, 8, 4);
  pieces.probability =
      codedBlanks(4) + "P=" + formatNumber(st, cell.probability, 5, 3).substr(1).substr(0, 5);
  pieces.value += exact ? codedBlanks(3) : starCode(cell.probability);
  return pieces;
}

void runAssociationMatrix(core::ProgramState& st) {
  using namespace report;
  const auto& o = st.options;
  const auto& d = st.data;
  const int code = o.nparMatrixEstimator;
  const bool exact = o.nparMatrixExactProb != 0;
  const size_t mark = data::takeHeapMark(st);
  st.memory.mark = mark;
  PairCoefficientWork work;
  std::map<std::pair<int, int>, StreamedCell> streamed;  // by (row, column) variable
  const int perLine = std::max(o.outputWidth / 11 - 1, 1);
  CellsAhead ahead;
  ahead.order = printOrder(st, perLine);
  // Pairs beyond the budget go to disk: sorted by x, then y, where counts need
  // no more; as collected for the correlations, whose sums follow that order.
  st.data.store.runColumn = 1;
  st.data.store.runUnsorted = !countsOnDisk(code);

  writeReportLine(st, std::string("ASSOCIATION MATRIX: ") + associationName(code));
  data::writeSelectionHeader(st);
  const int columns = d.yList.count;
  for (int first = 1; first <= columns && !st.abortFlag; first += perLine) {
    const int last = std::min(first + perLine - 1, columns);
    std::string head = "\r\n" + codedBlanks(10);
    for (int j = first; j <= last; ++j)
      head += padLeft(d.dict.variables[size_t(variableAt(d.yList, j))].name, 11);
    writeReportLine(st, head);
    writeReportLine(st, "");
    for (int row = 1; row <= d.xList.count && !st.abortFlag; ++row) {
      const int xv = variableAt(d.xList, row);
      writeReport(st, padRight(d.dict.variables[size_t(xv)].name, 13));
      std::string casesLine = codedBlanks(10), probabilityLine = codedBlanks(10);
      for (int j = first; j <= last && !st.abortFlag; ++j) {
        st.run.pairX = int16_t(row);
        st.run.pairY = int16_t(j);
        const bool same = xv == variableAt(d.yList, j);
        // Every coefficient but Spearman's needs no order: it is counted while
        // the cases are read, unless a variable has more values than its table,
        // and the cell of two variables met the other way round before is
        // that one transposed.
        std::optional<AssociationCell> cell;
        if (code != Spearman) {
          const int yv = variableAt(d.yList, j);
          const auto before = streamed.find({yv, xv});
          const StreamedCell c = before != streamed.end() ? transposed(before->second)
                                                          : streamCell(st, code, row, j, ahead, streamed);
          if (c.counted) {
            cell = cellOfStreamed(code, c, same, o.twoTailed != 0);
            if (!st.abortFlag) streamed.emplace(std::pair{xv, yv}, c);
          }
        }
        bool computed = false;
        if (cell || st.abortFlag) {
          computed = data::checkPair(st, row, j) && cell;
        } else {
          data::collectPairs(st, row, j);
          AssociationCell collected;
          computed = data::checkPair(st, row, j);
          if (computed && st.data.store.onDisk())
            computed = cellOnDisk(st, code, same, collected);
          else if (computed)
            collected = computeAssociationCell(code, st.data.store, same, o.twoTailed != 0, work);
          if (computed) cell = collected;
        }
        if (computed) {
          showIndicator(st, "", st.screen.colours.statusAttr);
          const AssociationPieces pieces = associationPieces(st, exact, *cell);
          writeReport(st, pieces.value);
          casesLine += pieces.cases;
          probabilityLine += pieces.probability;
        }
        data::releaseProcedureMemory(st);
      }
      if (st.abortFlag) break;
      writeReportLine(st, "");
      if (exact) {
        writeReportLine(st, casesLine);
        if (hasProbabilityFooter(code)) writeReportLine(st, probabilityLine);
      }
      writeReportLine(st, "");
    }
  }
  if (hasProbabilityFooter(code) && !st.abortFlag)
    writeReportLine(st, (exact ? "" : "\r\n") + probabilityFooter(exact, o.twoTailed));
  st.data.store.runColumn = 0;
  st.data.store.runUnsorted = false;
  reportEnd(st);
  data::releaseToMark(st, mark);
}

}  // namespace procedures
