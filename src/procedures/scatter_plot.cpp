/*
 * Draws a character scatter plot. startScatterPlot frames and scales an empty plot from ranges met
 * in a first pass over the pairs. addScatterPoint counts each pair into a 61 by 21 grid of cells
 * and shows the count there, and finishScatterPlot copies the plot and lays the fitted line over
 * the cells still blank. computeScatterPlot runs these passes over the value store, and
 * writeScatterPlot prints the result.
 */
#include "procedures/scatter_plot.h"

#include <algorithm>
#include <cmath>

#include "procedures/chart_scale.h"
#include "report/number_format.h"
#include "report/report_writer.h"
#include "report/text_ops.h"

namespace procedures {

namespace {

constexpr int columns = 60, rows = 20;

double roundHalfEven(double x) { return std::nearbyint(x); }

// Row 0 is the top border and row 22 the bottom one, which has a tee at characters 1, 11, ..., 61,
// one under each X tick; every row is 63 characters.
std::array<std::string, 23> emptyFrame() {
  std::array<std::string, 23> f;
  f[0] = cornerTopLeft + std::string(61, horizontalLine) + cornerTopRight;
  f[22] = std::string(1, cornerBottomLeft) + teeDown;
  for (int t = 0; t < 6; ++t) f[22] += std::string(9, horizontalLine) + teeDown;
  f[22] += cornerBottomRight;
  // These are rows f[1] to f[21]; those at i = 2, 7, 12, 17 and 22 get a left tee, matching the Y
  // tick rows.
  for (int i = 2; i <= 22; ++i) {
    std::string& r = f[size_t(i - 1)];
    r = std::string(63, ' ');
    r[0] = (i - 2) % 5 == 0 ? teeLeft : barLine;
    r[62] = barLine;
  }
  return f;
}

// Start and width of one axis; a range of 0 gets width 1.
void scaleAxis(double lo, double hi, int k, double& start, double& width) {
  start = core::systemMissing;
  width = chooseNiceWidth(lo, hi, k, start);
  // The negated test also turns a NaN width into 1.
  if (!(width > 0)) width = 1;
}

// The tick values of both scales.
void scaleTicks(ScatterPlot& p) {
  // The ticks run top down: with y0 = 10 and width 0.5 they are 20, 17.5, 15, 12.5 and 10.
  for (int k = 0; k < 5; ++k) p.yTicks[size_t(k)] = p.y0 + (20 - 5 * k) * p.yWidth;
  for (int j = 0; j <= 6; ++j) p.xTicks[size_t(j)] = p.x0 + 10 * j * p.xWidth;
  p.yDecimals = report::autoDecimals(p.y0, p.yWidth);
  p.xDecimals = report::autoDecimals(p.x0, p.xWidth);
}

}  // namespace

ScatterWork startScatterPlot(const ScatterRange& range) {
  ScatterWork w;
  ScatterPlot& p = w.plot;
  p.frame = emptyFrame();
  // Ticks are set before the range check, so an empty range still has scales, taken from start 0
  // and width 1.
  scaleTicks(p);
  if (!range.any) return w;
  scaleAxis(range.xLo, range.xHi, columns, p.x0, p.xWidth);
  scaleAxis(range.yLo, range.yHi, rows, p.y0, p.yWidth);
  scaleTicks(p);
  return w;
}

void addScatterPoint(ScatterWork& w, double x, double y) {
  ScatterPlot& p = w.plot;
  // nearbyint rounds half to even in the default mode: with x0 = 0 and width 0.5, x = 1.25 gives
  // 2.5, which rounds to 2, so the point goes in column 3.
  const double col = roundHalfEven((x - p.x0) / p.xWidth) + 1;
  const double row = roundHalfEven((y - p.y0) / p.yWidth) + 1;
  if (col < 1 || col > columns + 1 || row < 1 || row > rows + 1) return;
  const int32_t n = ++w.cells[size_t(row - 1)][size_t(col - 1)];
  // Row 1 lands in f[21] and row 21 in f[1]; character col follows the left bar.
  p.frame[size_t(23 - row - 1)][size_t(col)] = n <= 9 ? char('0' + n) : '*';
}

ScatterPlot finishScatterPlot(const ScatterWork& w, double slope, double intercept) {
  ScatterPlot p = w.plot;
  // pos - 1 is the column index addScatterPoint uses, and x is that column's centre; counts
  // already drawn stay in place.
  for (int pos = 2; pos <= 62; ++pos) {
    const double x = p.x0 + (pos - 2) * p.xWidth;
    const double r = roundHalfEven((slope * x + intercept - p.y0) / p.yWidth) + 1;
    if (r < 1 || r > rows + 1) continue;
    char& c = p.frame[size_t(23 - r - 1)][size_t(pos - 1)];
    if (c == ' ') c = bulletDot;
  }
  return p;
}

ScatterPlot computeScatterPlot(const core::ValueStore& store, double slope, double intercept) {
  ScatterRange range;
  for (const core::ValueEntry& e : store.entries) widenScatterRange(range, e.first, e.second);
  ScatterWork w = startScatterPlot(range);
  if (!range.any) return w.plot;
  for (const core::ValueEntry& e : store.entries) addScatterPoint(w, e.first, e.second);
  return finishScatterPlot(w, slope, intercept);
}

void writeScatterPlot(core::ProgramState& st, const ScatterPlot& plot, const std::string& xName,
                      const std::string& yName) {
  report::writeReportLine(st, "\r\n" + report::codedBlanks(12) + report::centerText(xName, 63));
  const std::string side = report::centerText(yName, 23);
  for (int i = 1; i <= 23; ++i) {
    std::string line = " ";
    line += i <= int(side.size()) ? side[size_t(i - 1)] : ' ';
    // Tick rows take yTicks[0] to [4]; the number and a blank fill the same 12 places that other
    // rows leave blank.
    if (i >= 2 && (i - 2) % 5 == 0)
      line += report::formatNumber(st, plot.yTicks[size_t((i - 2) / 5)], 11, plot.yDecimals) + " ";
    else
      line += report::codedBlanks(12);
    report::writeReportLine(st, line + plot.frame[size_t(i - 1)]);
  }
  std::string scale = report::codedBlanks(9);
  for (double x : plot.xTicks) scale += " " + report::formatNumber(st, x, 9, plot.xDecimals);
  report::writeReportLine(st, scale);
}

}  // namespace procedures
