// The Pearson correlation matrix of every X variable (rows) with every Y variable
// (columns), computed by blocks of at most 50 by 50 cells, each block in one pass
// over the cases with running sums per cell, so that no case is held.
#pragma once
#include <cstdint>
#include <vector>

#include "core/program_state.h"

namespace procedures {

inline constexpr int correlationBlockSide = 50;
// What the six cell arrays of a block take: five 50-by-51 arrays of doubles and
// one 51-by-51 array of 16-bit counts.
inline constexpr size_t correlationBlockBytes = 5 * 50 * 51 * 8 + 51 * 51 * 2;

// The running sums of one cell over the cases counted for it, about the cell's
// first case (originX, originY): the means are of the deviations from it.
struct CorrelationCell {
  double meanX = 0, meanY = 0, ssX = 0, ssY = 0, spXY = 0;
  double originX = 0, originY = 0;
  int32_t count = 0;
  bool xVaries = false, yVaries = false;  // a value other than the first was met
};

// Adds one case to a cell by the provisional-means (updating) formulas, over
// deviations from the first case so that data far from zero keep their spread.
inline void addCase(CorrelationCell& c, double x, double y) {
  if (c.count == 0) {
    c.originX = x;
    c.originY = y;
  }
  c.xVaries = c.xVaries || x != c.originX;
  c.yVaries = c.yVaries || y != c.originY;
  x -= c.originX;
  y -= c.originY;
  const double n = c.count + 1;
  const double dx = x - c.meanX, dy = y - c.meanY;
  c.meanX += dx / n;
  c.meanY += dy / n;
  c.ssX += dx * (x - c.meanX);
  c.ssY += dy * (y - c.meanY);
  c.spXY += dx * (y - c.meanY);
  ++c.count;
}

// The cells of rows XList[offX+1 .. offX+rows] by columns YList[offY+1 .. offY+columns].
struct CorrelationBlock {
  int offX = 0, offY = 0, rows = 0, columns = 0;
  std::vector<CorrelationCell> cells;  // row-major, rows * columns
  CorrelationCell& at(int i, int j) { return cells[size_t((i - 1) * columns + (j - 1))]; }
  const CorrelationCell& at(int i, int j) const {
    return cells[size_t((i - 1) * columns + (j - 1))];
  }
};

// What one cell prints: r and its probability (tails applied), or blankValue for
// r when the cell has no correlation (a variable takes one value only, the
// cross-product sum is 0, or a variable is not numeric).
struct CellResult {
  double r = 0;
  double p = 0;
};
CellResult cellCorrelation(const CorrelationCell& c, bool bothNumeric, bool twoTailed);

// The three characters after a coefficient: "***", "** ", "*  " below 0.001,
// 0.01 and 0.05, else blanks (always blanks on the diagonal).
const char* starCode(double p, bool diagonal);

// Number of matrix columns per line for a report width.
inline int columnsPerLine(int outputWidth) { return outputWidth / 11 - 1; }

// Command 403: every block's pass and report; in keyboard mode the one
// coefficient of the two keyboard variables.
void runCorrelationMatrix(core::ProgramState& st);

}  // namespace procedures
