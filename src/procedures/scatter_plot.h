// The character scatter plot of the (X, Y) pairs of the value store with the
// fitted line drawn through the blank cells.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/program_state.h"

namespace procedures {

struct ScatterPlot {
  double x0 = 0, xWidth = 1;  // start and width of the 60 columns
  double y0 = 0, yWidth = 1;  // start and width of the 20 rows
  std::array<std::string, 23> frame;  // frame[i - 1]: frame row i, 63 characters
  // The scales: Y at frame rows 2, 7, 12, 17 and 22 (top down), X at every
  // tenth column, each with the decimals its width asks for.
  std::array<double, 5> yTicks{};
  std::array<double, 7> xTicks{};
  int yDecimals = 0, xDecimals = 0;
};

// The ranges of the pairs to plot, met in a first pass.
struct ScatterRange {
  bool any = false;
  double xLo = 0, xHi = 0, yLo = 0, yHi = 0;
};

inline void widenScatterRange(ScatterRange& r, double x, double y) {
  if (!r.any) {
    r = {true, x, x, y, y};
    return;
  }
  r.xLo = std::min(r.xLo, x);
  r.xHi = std::max(r.xHi, x);
  r.yLo = std::min(r.yLo, y);
  r.yHi = std::max(r.yHi, y);
}

// The plot while its points are added: the frame and the count of each cell.
struct ScatterWork {
  ScatterPlot plot;
  std::array<std::array<int32_t, 61>, 21> cells{};
};

// An empty plot scaled to the range. A constant variable has no width to
// scale by; it is drawn with width 1 rather than divided by 0.
ScatterWork startScatterPlot(const ScatterRange& range);
// Counts the point into its cell: a digit, "*" from 10 cases on.
void addScatterPoint(ScatterWork& work, double x, double y);
// The line y = slope * x + intercept through the cells left blank.
ScatterPlot finishScatterPlot(const ScatterWork& work, double slope, double intercept);

// The plot of the store's pairs and the line.
ScatterPlot computeScatterPlot(const core::ValueStore& store, double slope, double intercept);

// The X name centred above, the Y name down the left, the frame with the Y
// scale at its ticks and the X scale below.
void writeScatterPlot(core::ProgramState& st, const ScatterPlot& plot, const std::string& xName,
                      const std::string& yName);

}  // namespace procedures
