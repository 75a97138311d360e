// The Pearson correlation matrix of every X variable (rows) with every Y variable
// (columns), computed by blocks of at most 50 by 50 cells, each block in one pass
// over the cases with running sums per cell, so that no case is held.
#pragma once
#include <cstdint>
#include <vector>

#include "core/program_state.h"
#include "procedures/pearson.h"

namespace procedures {

inline constexpr int correlationBlockSide = 50;
// What the six cell arrays of a block take: five 50-by-51 arrays of doubles and
// one 51-by-51 array of 16-bit counts.
inline constexpr size_t correlationBlockBytes = 5 * 50 * 51 * 8 + 51 * 51 * 2;

// The running sums of one cell over the cases counted for it. A cell of a
// variable that is not numeric only counts its cases.
using CorrelationCell = PairSums;

// The variables of a block's rows and columns, each with whether it is numeric.
struct BlockVariables {
  std::vector<int> rowVars, columnVars;  // variable numbers, 0-based by position
  std::vector<bool> rowNumeric, columnNumeric;
};

// The cells of rows XList[offX+1 .. offX+rows] by columns YList[offY+1 .. offY+columns].
struct CorrelationBlock {
  int offX = 0, offY = 0, rows = 0, columns = 0;
  BlockVariables variables;
  std::vector<CorrelationCell> cells;  // row-major, rows * columns
  CorrelationCell& at(int i, int j) { return cells[size_t((i - 1) * columns + (j - 1))]; }
  const CorrelationCell& at(int i, int j) const {
    return cells[size_t((i - 1) * columns + (j - 1))];
  }
};

// One pass over the cases into the block's cells (cleared, its variables set).
// A cell takes the cases that are complete for its pair (both values present;
// under listwise deletion every listed variable present); only cells of two
// numeric variables add to their sums, the others count their cases.
void accumulateBlock(core::ProgramState& st, CorrelationBlock& block);

// What one cell prints. r and p (tails applied) are blankValue when the cell has
// no correlation (a variable takes one value only, the cross-product sum is 0,
// or a variable is not numeric); the cross-product sum and the covariance are
// blankValue for a variable that is not numeric, the covariance also below two cases.
struct CellResult {
  int32_t count = 0;
  double r = core::blankValue;
  double p = core::blankValue;
  double crossProducts = core::blankValue;
  double covariance = core::blankValue;
  bool diagonal = false;  // the row and the column are the same variable
};
CellResult cellCorrelation(const CorrelationCell& c, bool bothNumeric, bool twoTailed);

// Every cell of a block, row-major as its sums.
struct CorrelationResults {
  int rows = 0, columns = 0;
  BlockVariables variables;
  std::vector<CellResult> cells;
  const CellResult& at(int i, int j) const { return cells[size_t((i - 1) * columns + (j - 1))]; }
};
CorrelationResults computeCorrelations(const CorrelationBlock& block, bool twoTailed);

// Number of matrix columns per line for a report width.
inline int columnsPerLine(int outputWidth) { return outputWidth / 11 - 1; }

// Command 403: every block's pass and report; in keyboard mode the one
// coefficient of the two keyboard variables.
void runCorrelationMatrix(core::ProgramState& st);

}  // namespace procedures
