/*
 * Builds a histogram either from the value store (each value weighs one) or from a frequency table
 * (each value weighs its count). It chooses the interval bounds from the data's range when the
 * settings leave them open, counts the values into intervals and, when asked, works out the
 * expected normal count of each interval. writeHistogram then draws the chart in one of two ways:
 * as horizontal bars with the curve marked in them, or as vertical columns over five count ticks
 * of three rows each.
 */
#include "procedures/histogram.h"

#include <algorithm>
#include <cmath>

#include "numeric/distributions.h"
#include "numeric/real48.h"
#include "procedures/chart_scale.h"
#include "procedures/univariate_stats.h"
#include "report/number_format.h"
#include "report/report_writer.h"
#include "report/text_ops.h"

namespace procedures {

namespace {

using numeric::roundReal48;

// Under the default rounding mode, nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(double x) { return int(std::nearbyint(x)); }

// Whether v shown with `decimals` places loses nothing a further place shows.
bool placeIsZero(double v, int decimals) {
  // Example: v = 1.5 with 2 decimals gives round(15)*10 = 150 and round(150) = 150, so the second
  // place is zero. v = 1.25 gives 130 against 125, so that place is needed.
  return std::round(std::pow(10.0, decimals - 1) * v) * 10 == std::round(std::pow(10.0, decimals) * v);
}

// The decimals the midpoints need: half an interval may take one place more
// than the bounds, or fewer (bounds .5, 1.5 have whole midpoints).
int midpointDecimals(double minimum, double increment) {
  const double first = minimum + 0.5 * increment;
  // This starts one place beyond the bounds, then drops places while neither the first midpoint
  // nor the width needs them. With minimum 0.5 and width 1, the first midpoint is 1.0 and the
  // count falls to 0.
  int d = report::autoDecimals(minimum, increment) + 1;
  while (d > 0 && placeIsZero(first, d) && placeIsZero(increment, d)) --d;
  return d;
}

// Fills minimum and increment when they are to be chosen from the data
// between lo and hi.
void chooseIntervals(double lo, double hi, int k, double& minimum, double& increment) {
  // systemMissing in minimum or increment means "choose from the data"; bounds the user set are
  // kept as they are.
  if (minimum != core::systemMissing && increment != core::systemMissing) return;
  // When all values are equal, there is one unit-wide interval starting at the value.
  if (lo == hi) {
    minimum = lo;
    increment = 1;
    return;
  }
  if (increment == core::systemMissing) increment = chooseNiceWidth(lo, hi, k, minimum);
  if (minimum == core::systemMissing) {
    minimum = increment * std::trunc(lo / increment);
    // trunc rounds toward zero, so a negative lo could sit below the minimum. With lo = -3 and
    // width 2, trunc(-1.5) gives -2, which is moved to -4. With lo = 7 and width 5, the minimum is
    // 5.
    if (lo < 0 && minimum != lo) minimum -= increment;
  }
}

// The chart of the values that `each(visit)` hands to visit(value, count), with
// `moments()` giving their finished moments when the curve is asked for.
template <class Each, class Moments>
HistogramChart histogramOf(const HistogramSettings& settings, Each each, Moments moments,
                           int outputWidth) {
  HistogramChart c;
  c.vertical = settings.vertical;
  int k = settings.intervals;
  // A vertical chart needs one column per interval plus 12 for the count labels. adjusted makes
  // writeHistogram report the reduction.
  if (c.vertical && k + 12 > outputWidth) {
    k = outputWidth - 12;
    c.adjusted = true;
  }
  c.intervals = k;
  c.minimum = settings.minimum;
  c.increment = settings.increment;
  bool any = false;
  double lo = 0, hi = 0;
  // This first pass only finds the range; the counts are ignored.
  each([&](double x, double) {
    if (!any || x < lo) lo = x;
    if (!any || x > hi) hi = x;
    any = true;
  });
  // A fallback width of 0 cannot arise here (equal values take width 1), and the
  // dialog refuses an increment of 0.
  if (any) chooseIntervals(lo, hi, k, c.minimum, c.increment);
  std::vector<double> counts(size_t(k), 0);
  each([&](double x, double n) {
    // Values outside the chart are dropped: those below the minimum, and those at or past the end.
    // With minimum 0 and width 5, x = 12 falls in the third interval.
    const double j = std::floor((x - c.minimum) / c.increment);
    if (j >= 0 && j <= 32766 && j + 1 <= k) counts[size_t(j)] += n;
  });
  c.counts.assign(counts.begin(), counts.end());
  int32_t largest = 0;
  for (int32_t n : c.counts) largest = std::max(largest, n);
  c.unit = chartUnit(largest);
  if (settings.normal && any) {
    const MomentRecord m = moments();
    // A zero variance gives no curve, since the standard deviation would divide by zero.
    if (m.variance != 0) {
      c.curve = true;
      const double sd = m.standardDeviation;
      for (int i = 1; i <= k; ++i) {
        const double lower = c.minimum + (i - 1) * c.increment;
        c.expected.push_back(expectedCount(lower, lower + c.increment, m.mean, sd, m.n));
      }
    }
  }
  for (int i = 1; i <= k; ++i) c.midpoints.push_back(c.minimum + i * c.increment - c.increment * 0.5);
  c.midpointDecimals = midpointDecimals(c.minimum, c.increment);
  c.end = c.minimum + k * c.increment;
  c.boundDecimals = report::autoDecimals(c.minimum, c.increment);
  return c;
}

void writeHorizontal(core::ProgramState& st, const HistogramChart& c) {
  // Each character stands for a tenth of the axis unit.
  const double scale = roundReal48(c.unit * 0.1);
  report::writeReportLine(
      st, "\r\n" + report::codedBlanks(4) + "Count" + report::codedBlanks(3) + "Midpoint");
  for (int i = 1; i <= c.intervals; ++i) {
    const int32_t count = c.counts[size_t(i - 1)];
    report::writeReport(st, report::intToText(count, 9) +
                                report::formatNumber(st, c.midpoints[size_t(i - 1)], 11,
                                                     c.midpointDecimals));
    std::string bar = std::string(" ") + barLine + report::replicate(lowerBlock, roundHalfEven(count / scale));
    if (c.curve) {
      const int p = roundHalfEven(c.expected[size_t(i - 1)] / scale);
      // The curve's mark goes into the bar's p-th cell, padding a short bar with blanks. It is ':'
      // where it falls inside the bar and '.' past its end.
      if (p >= 1 && p <= 49) {
        if (int(bar.size()) < p + 2) bar.resize(size_t(p + 3), ' ');
        char& cell = bar[size_t(p + 1)];
        cell = cell == lowerBlock ? ':' : '.';
      }
    }
    report::writeReportLine(st, bar);
  }
  writeCountAxis(st, c.unit);
}

void writeVertical(core::ProgramState& st, const HistogramChart& c) {
  const int k = c.intervals;
  // Beyond 30 intervals each column is one character wide; otherwise it is two.
  const int w = k > 30 ? 1 : 2;
  const std::string pad(size_t(w - 1), ' ');
  report::writeReportLine(st, "");
  const double perRow = roundReal48(c.unit / 3.0);
  auto row = [&](double level) {
    std::string line;
    for (int i = 0; i < k; ++i) {
      const int32_t n = c.counts[size_t(i)];
      // A row at `level` covers (level - perRow, level]. A count above its middle shows a full
      // block, one only above its floor a lower block. With perRow 3 and level 9, a count of 7
      // shows a lower block.
      char cell = n > level - perRow / 2 ? fullBlock : n > level - perRow ? lowerBlock : ' ';
      if (c.curve) {
        const double e = c.expected[size_t(i)];
        // An expected count within this row marks a dot over a blank, or '-' over a block.
        if (e > 0 && level - perRow < e && e <= level) cell = cell == ' ' ? bulletDot : '-';
      }
      line += pad;
      line += cell;
    }
    report::writeReport(st, line);
    report::writeReportLine(st, "");
  };
  // Five ticks from 5*unit down. Each tick has its own row and two rows below it, a third of a
  // unit apart.
  for (int t = 5; t >= 1; --t) {
    report::writeReport(st, report::intToText(t * c.unit, 9) + " " + crossLine);
    row(roundReal48(double(t) * c.unit));
    for (int r = 2; r >= 1; --r) {
      report::writeReport(st, report::codedBlanks(10) + barLine);
      row(roundReal48((t - 1) * c.unit + r * perRow));
    }
  }
  std::string base = report::codedBlanks(8) + "0 " + cornerBottomLeft +
                     report::replicate(horizontalLine, w - 1) + teeDown +
                     report::replicate(horizontalLine, w * k - w - 1) + teeDown;
  // An 'o' marks where zero falls on the base line. It sits a whole number of intervals from the
  // minimum: with minimum -10 and width 5, it is two columns past the corner.
  if (c.minimum <= 0 && 0 <= c.minimum + k * c.increment) {
    const size_t corner = base.find(cornerBottomLeft);  // the blanks before it are a layout code
    const double steps = std::trunc(-c.minimum / c.increment);
    // Zero at the very end of the last interval lies one place past the line.
    if (steps >= 0 && steps <= k) {
      const size_t at = corner + 1 + size_t(steps) * size_t(w);
      if (at < base.size()) base[at] = 'o';
    }
  }
  report::writeReportLine(st, base);
  // The minimum is shown at the left of the base and the chart's end is right-aligned across its
  // width.
  report::writeReportLine(st, report::formatNumber(st, c.minimum, 16, c.boundDecimals) +
                                  report::formatNumber(st, c.end, w * k - 2, c.boundDecimals));
}

}  // namespace

double expectedCount(double a, double b, double mu, double s, double n) {
  const double qa = roundReal48(numeric::normalUpperTail(std::fabs(a - mu) / s));
  const double qb = roundReal48(numeric::normalUpperTail(std::fabs(b - mu) / s));
  // This is the normal probability of [a, b] taken from upper tails of the distances to the mean.
  // It is the difference of the tails when the interval lies on one side of mu, and 1 minus their
  // sum when it straddles mu. For [-1, 1] around 0 with s = 1, that is about 0.683.
  const double p = (b <= mu || a >= mu) ? std::fabs(qb - qa) : 1 - qb - qa;
  return roundReal48(p * n);
}

HistogramChart computeHistogram(const HistogramSettings& settings, const core::ValueStore& store,
                                int outputWidth) {
  return histogramOf(
      settings,
      [&](auto visit) {
        for (const core::ValueEntry& e : store.entries) visit(e.first, 1.0);
      },
      [&] { return columnMoments(store, 1); }, outputWidth);
}

HistogramChart computeHistogram(const HistogramSettings& settings,
                                const std::vector<ValueCount>& values, const MomentRecord& moments,
                                int outputWidth) {
  return histogramOf(
      settings,
      [&](auto visit) {
        for (const ValueCount& v : values) visit(v.value, v.count);
      },
      [&] { return moments; }, outputWidth);
}

void writeHistogram(core::ProgramState& st, const HistogramChart& chart) {
  // The adjustment message comes before the chart it concerns.
  if (chart.adjusted)
    report::writeReportLine(st, "\r\n*** To many intervals (Adjusted to " +
                                    report::intToText(chart.intervals, 0) + ") ***");
  if (chart.vertical) writeVertical(st, chart);
  else writeHorizontal(st, chart);
}

}  // namespace procedures
