// The character scatter plot of the (X, Y) pairs of the value store with the
// fitted line drawn through the blank cells.
#pragma once
#include <array>
#include <string>

#include "core/program_state.h"

namespace procedures {

struct ScatterPlot {
  double x0 = 0, xWidth = 1;  // start and width of the 60 columns
  double y0 = 0, yWidth = 1;  // start and width of the 20 rows
  std::array<std::string, 23> frame;  // frame[i - 1]: frame row i, 63 characters
};

// The plot of the store's pairs and the line y = slope * x + intercept. A
// constant variable has no width to scale by; it is drawn with width 1 rather
// than divided by 0.
ScatterPlot computeScatterPlot(const core::ValueStore& store, double slope, double intercept);

// The X name centred above, the Y name down the left, the frame with the Y
// scale at its ticks and the X scale below.
void writeScatterPlot(core::ProgramState& st, const ScatterPlot& plot, const std::string& xName,
                      const std::string& yName);

}  // namespace procedures
