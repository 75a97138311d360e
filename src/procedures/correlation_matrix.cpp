#include "procedures/correlation_matrix.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "data/analysis_checks.h"
#include "data/case_block.h"
#include "data/case_loop.h"
#include "data/memory.h"
#include "data/pair_relay.h"
#include "data/pair_stream.h"
#include "data/value_store.h"
#include "numeric/distributions.h"
#include "procedures/blank_rounding.h"
#include "procedures/pair_lanes.h"
#include "procedures/same_case_sums.h"
#include "procedures/significance_marks.h"
#include "procedures/tails.h"
#include "report/indicator.h"
#include "report/io_errors.h"
#include "report/report_writer.h"

namespace procedures {

namespace {

using report::codedBlanks;

const char* title = "CORRELATION MATRIX: Pearson";

// The probability as the matrix prints it: formatNumber without its first
// character, at most five characters (padded to five so the columns stay).
std::string probabilityText(const core::ProgramState& st, double p) {
  return report::padRight(report::formatNumber(st, p, 5, 3).substr(1, 5), 5);
}

BlockVariables blockVariables(const core::ProgramState& st, const CorrelationBlock& b) {
  const auto& d = st.data;
  BlockVariables v;
  for (int i = 1; i <= b.rows; ++i) {
    const int var = d.xList.vars[size_t(b.offX + i)];
    v.rowVars.push_back(var);
    v.rowNumeric.push_back(core::isNumericType(d.dict.variables[size_t(var)].type));
  }
  for (int j = 1; j <= b.columns; ++j) {
    const int var = d.yList.vars[size_t(b.offY + j)];
    v.columnVars.push_back(var);
    v.columnNumeric.push_back(core::isNumericType(d.dict.variables[size_t(var)].type));
  }
  return v;
}

// How a cell is counted: on its own, as a variable with itself (the pair
// (x, x), whose y sums and cross-products repeat the x sums to the bit), or
// as the mirror of the cell of the same two variables the other way round,
// counted earlier in the block.
struct CellPlan {
  enum Kind : uint8_t { Own, Self, Mirror } kind = Own;
  size_t mirrorOf = 0;
};

std::vector<CellPlan> planCells(const CorrelationBlock& b) {
  const BlockVariables& v = b.variables;
  std::vector<CellPlan> plan(b.cells.size());
  for (int i = 0; i < b.rows; ++i)
    for (int j = 0; j < b.columns; ++j) {
      CellPlan& c = plan[size_t(i * b.columns + j)];
      if (v.rowVars[size_t(i)] == v.columnVars[size_t(j)]) {
        c.kind = CellPlan::Self;
        continue;
      }
      for (int i2 = 0; i2 < b.rows && c.kind == CellPlan::Own; ++i2)
        for (int j2 = 0; j2 < b.columns; ++j2) {
          const size_t k = size_t(i2 * b.columns + j2);
          if (k >= size_t(i * b.columns + j)) break;
          if (v.rowVars[size_t(i2)] == v.columnVars[size_t(j)] &&
              v.columnVars[size_t(j2)] == v.rowVars[size_t(i)] && plan[k].kind == CellPlan::Own) {
            c.kind = CellPlan::Mirror;
            c.mirrorOf = k;
            break;
          }
        }
    }
  return plan;
}

// Where each variable of a block stands among the values a case gives it:
// every variable once, whether it is a row, a column or both.
struct BlockReading {
  std::vector<int> vars;
  std::vector<int32_t> rowAt, columnAt;
};

BlockReading blockReading(const BlockVariables& v) {
  BlockReading r;
  const auto at = [&r](int var) {
    const auto found = std::find(r.vars.begin(), r.vars.end(), var);
    if (found != r.vars.end()) return int32_t(found - r.vars.begin());
    r.vars.push_back(var);
    return int32_t(r.vars.size() - 1);
  };
  for (int var : v.rowVars) r.rowAt.push_back(at(var));
  for (int var : v.columnVars) r.columnAt.push_back(at(var));
  return r;
}

// A cell of a variable that is not numeric: it only counts its cases.
struct CountingCell {
  size_t cell;
  int32_t xAt, yAt;
};

// The sums of the cells of two numeric variables: kept per variable while
// every cell has taken the same cases (always under listwise deletion), per
// cell from the first case that some cells take and others do not.
struct NumericCells {
  std::vector<size_t> cells;
  SameCaseSums same;
  PairLanes lanes;
  bool sameCases = true;
};

void addNumericCell(NumericCells& n, size_t cell, int32_t xAt, int32_t yAt) {
  n.cells.push_back(cell);
  addSameCasePair(n.same, xAt, yAt);
  addLane(n.lanes, xAt, yAt);
}

void addNumericCase(NumericCells& n, const double* values, const char* present, bool allPresent) {
  if (n.sameCases) {
    if (allPresent) return addSameCase(n.same, values);
    for (size_t k = 0; k < n.cells.size(); ++k) setLaneSums(n.lanes, k, sameCasePairSums(n.same, k));
    n.sameCases = false;
  }
  addCase(n.lanes, values, present, allPresent);
}

// Cases of which every value is present, case c's values from rows + c * stride.
void addCompleteCases(NumericCells& n, const double* rows, size_t stride, size_t count,
                      const char* present) {
  if (n.sameCases) return addSameCases(n.same, rows, stride, count);
  for (size_t c = 0; c < count; ++c) addCase(n.lanes, rows + c * stride, present, true);
}

PairSums numericCellSums(const NumericCells& n, size_t k) {
  return n.sameCases ? sameCasePairSums(n.same, k) : laneSums(n.lanes, k);
}

}  // namespace

void accumulateBlock(core::ProgramState& st, CorrelationBlock& b) {
  const auto& d = st.data;
  const BlockVariables& v = b.variables;
  const bool pairwise = st.options.missingPairwise != 0;
  const std::vector<CellPlan> plan = planCells(b);
  const BlockReading reading = blockReading(v);
  NumericCells numeric;
  std::vector<CountingCell> counting;
  for (int i = 0; i < b.rows; ++i)
    for (int j = 0; j < b.columns; ++j) {
      const size_t k = size_t(i * b.columns + j);
      const int32_t xAt = reading.rowAt[size_t(i)], yAt = reading.columnAt[size_t(j)];
      if (plan[k].kind == CellPlan::Mirror) continue;
      if (v.rowNumeric[size_t(i)] && v.columnNumeric[size_t(j)]) addNumericCell(numeric, k, xAt, yAt);
      else counting.push_back({k, xAt, yAt});
    }
  // Cases of which every value is present are added a batch at a time.
  const size_t width = reading.vars.size();
  constexpr size_t batchCases = 64;
  std::vector<double> batch(batchCases * width), own(width);
  size_t batched = 0;
  const std::vector<char> allThere(width, 1);
  const auto addBatch = [&] {
    addCompleteCases(numeric, batch.data(), width, batched, allThere.data());
    batched = 0;
  };
  std::vector<char> present(width, 1);
  // The slots and missing values, taken once rather than for every case.
  // Under listwise deletion a case missing any variable of the lists is left out.
  const std::vector<data::ListSlot> listedSlots = data::listSlotsOf(st);
  std::vector<data::ListSlot> readSlots;
  for (int var : reading.vars) readSlots.push_back({size_t(var), d.dict.variables[size_t(var)].missingValue});
  if (!pairwise && data::relayWorthwhile(st)) {
    // Under listwise deletion only complete cases are added: they are summed
    // on a second thread while this one reads, the same cases in the same
    // order, whole cases to a batch. The sums move to memory of their own,
    // away from what this thread writes as it reads.
    auto summed = std::make_unique<NumericCells>(std::move(numeric));
    const data::BatchRelay<double>::Visit addBeside =
        [cells = summed.get(), width, all = allThere.data()](std::span<const double> values) {
          addCompleteCases(*cells, values.data(), width, values.size() / width, all);
        };
    data::BatchRelay<double> relay(addBeside);
    data::relayWholeCases(st, relay, width, [&](const char* row, double* values) {
      if (!data::isRowComplete(row, listedSlots)) return false;
      for (const CountingCell& c : counting) ++b.cells[c.cell].count;
      for (size_t s = 0; s < width; ++s) values[s] = data::valueInRow(row, readSlots[s].slot);
      return true;
    });
    relay.finish();
    numeric = std::move(*summed);
  } else {
    data::forEachSelectedCase(st, [&](const char* row, int) {
      double* values = &batch[batched * width];
      bool allPresent = true;
      if (!pairwise) {
        if (!data::isRowComplete(row, listedSlots)) return true;
        // The block's variables are listed: all present.
        for (size_t s = 0; s < width; ++s) values[s] = data::valueInRow(row, readSlots[s].slot);
      } else {
        for (size_t s = 0; s < width; ++s) {
          values[s] = data::valueInRow(row, readSlots[s].slot);
          present[s] = !data::isMissingFor(values[s], readSlots[s].missing);
          allPresent = allPresent && present[s];
        }
      }
      for (const CountingCell& c : counting)
        if (allPresent || (present[size_t(c.xAt)] && present[size_t(c.yAt)])) ++b.cells[c.cell].count;
      if (allPresent) {
        if (++batched == batchCases) addBatch();
      } else {
        // The complete cases before it first, then this one on its own.
        std::copy(values, values + width, own.begin());
        addBatch();
        addNumericCase(numeric, own.data(), present.data(), false);
      }
      return true;
    });
  }
  addBatch();
  for (size_t k = 0; k < numeric.cells.size(); ++k) b.cells[numeric.cells[k]] = numericCellSums(numeric, k);
  for (size_t k = 0; k < plan.size(); ++k)
    if (plan[k].kind == CellPlan::Mirror) b.cells[k] = mirrored(b.cells[plan[k].mirrorOf]);
  report::showIndicator(st, "", st.screen.colours.statusAttr);
}

namespace {

void writeCrossProducts(core::ProgramState& st, const CorrelationResults& res) {
  const auto& vars = st.data.dict.variables;
  const BlockVariables& v = res.variables;
  report::writeReportLine(st, "\r\nVariables" + codedBlanks(13) + "Cases" + codedBlanks(3) +
                                  "Cross-Prod Dev" + codedBlanks(3) + "Variance-Covar\r\n");
  for (int i = 1; i <= res.rows; ++i) {
    for (int j = 1; j <= res.columns; ++j) {
      const int rv = v.rowVars[size_t(i - 1)], cv = v.columnVars[size_t(j - 1)];
      // A variable with itself, and the second of two mirrored cells of a variable in both lists.
      if (rv == cv || (vars[size_t(cv)].mark == 'z' && rv > cv)) continue;
      const CellResult& c = res.at(i, j);
      report::writeReportLine(st, report::padRight(vars[size_t(rv)].name, 9) +
                                      report::padRight(vars[size_t(cv)].name, 9) +
                                      report::intToText(c.count, 9) +
                                      report::formatNumber(st, c.crossProducts, 17, 4) +
                                      report::formatNumber(st, c.covariance, 17, 4));
    }
  }
  report::writeReportLine(st, "");
}

void writeMatrix(core::ProgramState& st, const CorrelationResults& res) {
  const auto& vars = st.data.dict.variables;
  const BlockVariables& v = res.variables;
  const bool exact = st.options.corrExactProb != 0;
  const int perLine = columnsPerLine(st.options.outputWidth);
  for (int first = 1; first <= res.columns; first += perLine) {
    const int last = std::min(first + perLine - 1, res.columns);
    std::string header = codedBlanks(10);
    for (int j = first; j <= last; ++j)
      header += report::padLeft(vars[size_t(v.columnVars[size_t(j - 1)])].name, 11);
    report::writeReportLine(st, header);
    report::writeReportLine(st, "");
    for (int i = 1; i <= res.rows; ++i) {
      std::string line1 = "  " + report::padRight(vars[size_t(v.rowVars[size_t(i - 1)])].name, 11);
      std::string line2 = codedBlanks(10), line3 = codedBlanks(10);
      for (int j = first; j <= last; ++j) {
        const CellResult& c = res.at(i, j);
        if (c.r == core::blankValue) {
          line1 += codedBlanks(5) + "." + codedBlanks(5);
          line2 += "  (" + report::intToText(c.count, 5) + ")  ";
          line3 += codedBlanks(3) + "P= ." + codedBlanks(4);
          continue;
        }
        line1 += report::formatNumber(st, c.r, 8, 4);
        if (!exact) {
          line1 += starCode(c.p, c.diagonal);
          continue;
        }
        line1 += codedBlanks(3);
        line2 += codedBlanks(4) + "(" + report::intToText(c.count, 5) + ")";
        line3 += c.diagonal ? codedBlanks(11) : codedBlanks(4) + "P=" + probabilityText(st, c.p);
      }
      report::writeReportLine(st, line1);
      if (exact) {
        report::writeReportLine(st, line2);
        report::writeReportLine(st, line3);
        report::writeReportLine(st, "");
      }
    }
    if (!exact) report::writeReportLine(st, "");
    report::writeReportLine(st, probabilityFooter(exact, st.options.twoTailed));
    report::reportEnd(st);
  }
}

// One block: its pass and its report. False when the command must stop (no
// memory for the block, or Escape).
bool runBlock(core::ProgramState& st, int offX, int offY) {
  const auto& d = st.data;
  CorrelationBlock b;
  b.offX = offX;
  b.offY = offY;
  b.rows = std::min(correlationBlockSide, d.xList.count - offX);
  b.columns = std::min(correlationBlockSide, d.yList.count - offY);
  const size_t mark = data::takeHeapMark(st);
  b.variables = blockVariables(st, b);
  if (!st.abortFlag && data::memoryAvailable(st, correlationBlockBytes)) {
    b.cells.assign(size_t(b.rows * b.columns), CorrelationCell{});
    accumulateBlock(st, b);
  }
  report::showIndicator(st, "", st.screen.colours.statusAttr);
  const bool going = !st.abortFlag;
  if (!going) {
    report::writeReportLine(st, st.outOfMemoryFlag ? "*** Not enough memory ***"
                                                   : "*** User interrupted ***");
    report::reportEnd(st);
  } else {
    const CorrelationResults res = computeCorrelations(b, st.options.twoTailed != 0);
    report::writeReportLine(st, title);
    data::writeSelectionHeader(st);
    if (st.options.corrCrossProducts) writeCrossProducts(st, res);
    writeMatrix(st, res);
  }
  data::releaseToMark(st, mark);
  return going;
}

// The one coefficient of the two keyboard variables, r to 6-byte precision; its
// probability takes the number of pairs typed.
CellResult keyboardCorrelation(const core::ValueStore& store, bool twoTailed) {
  CellResult c;
  c.count = store.pairCount();
  c.r = r48(pearsonR(pairSums(store)));
  if (c.r != core::blankValue)
    c.p = tailedProbability(numeric::correlationProbability(c.r, c.count), twoTailed);
  return c;
}

void runKeyboardForm(core::ProgramState& st) {
  report::writeReportLine(st, std::string(title) + "\r\n");
  data::collectPairs(st, 1, 1);
  const CellResult c = keyboardCorrelation(st.data.store, st.options.twoTailed != 0);
  const auto& vars = st.data.dict.variables;
  report::writeReportLine(st, codedBlanks(10) + vars[size_t(st.data.xList.vars[1])].name + "\r\n");
  report::writeReportLine(st, report::padRight(vars[size_t(st.data.yList.vars[1])].name, 8) + " " +
                                  report::formatNumber(st, c.r, 8, 4));
  if (st.options.corrExactProb) {
    report::writeReportLine(st, codedBlanks(11) + "(" + report::intToText(c.count, 5) + ")");
    report::writeReportLine(st, codedBlanks(11) + "P=" + probabilityText(st, c.p));
  } else {
    std::string stars = significanceStars(c.p);
    stars.erase(stars.find_last_not_of(' ') + 1);
    report::writeReportLine(st, stars);
  }
  data::releaseProcedureMemory(st);
}

}  // namespace

CellResult cellCorrelation(const CorrelationCell& c, bool bothNumeric, bool twoTailed) {
  CellResult res;
  res.count = c.count;
  if (!bothNumeric) return res;
  res.crossProducts = c.spXY;
  if (c.count > 1) res.covariance = c.spXY / (c.count - 1);
  // A cross-product sum of exactly 0 has no coefficient here either.
  if (c.ssX * c.ssY * c.spXY == 0) return res;
  res.r = pearsonR(c);
  if (res.r != core::blankValue)
    res.p = tailedProbability(numeric::correlationProbability(res.r, c.count), twoTailed);
  return res;
}

CorrelationResults computeCorrelations(const CorrelationBlock& b, bool twoTailed) {
  CorrelationResults res;
  res.rows = b.rows;
  res.columns = b.columns;
  res.variables = b.variables;
  const BlockVariables& v = b.variables;
  for (int i = 1; i <= b.rows; ++i)
    for (int j = 1; j <= b.columns; ++j) {
      CellResult c = cellCorrelation(
          b.at(i, j), v.rowNumeric[size_t(i - 1)] && v.columnNumeric[size_t(j - 1)], twoTailed);
      c.diagonal = v.rowVars[size_t(i - 1)] == v.columnVars[size_t(j - 1)];
      res.cells.push_back(c);
    }
  return res;
}

void runCorrelationMatrix(core::ProgramState& st) {
  // The lists can be emptied in the variable chooser (F3) while the dialog is
  // open: a block needs a row and a column.
  if (st.data.xList.count == 0 || st.data.yList.count == 0) {
    report::showErrorWindow(st, "Missing variable definition");
    return;
  }
  if (st.keyboardMode) {
    runKeyboardForm(st);
    return;
  }
  const auto& d = st.data;
  for (int offX = 0; offX < d.xList.count || offX == 0; offX += correlationBlockSide)
    for (int offY = 0; offY < d.yList.count || offY == 0; offY += correlationBlockSide)
      if (!runBlock(st, offX, offY)) return;
}

}  // namespace procedures
