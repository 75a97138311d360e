#include "procedures/univariate_stats.h"

#include <algorithm>
#include <cmath>

#include "numeric/real48.h"
#include "numeric/sorting.h"
#include "report/report_writer.h"

namespace procedures {

namespace {

double columnValue(const core::ValueEntry& e, int column) {
  return column == 2 ? e.second : e.first;
}

}  // namespace

void finishVariance(MomentRecord& r) {
  if (r.spread != 0) r.spread = r.spread / (r.n - 1);
}

MomentRecord finishedMoments(MomentRecord r) {
  finishVariance(r);
  return r;
}

MomentRecord accumulateColumn(const core::ValueStore& store, int column) {
  MomentRecord r;
  for (const core::ValueEntry& e : store.entries) addObservation(r, columnValue(e, column));
  return r;
}

MomentRecord columnMoments(const core::ValueStore& store, int column) {
  return finishedMoments(accumulateColumn(store, column));
}

double modeOfSortedColumn(const core::ValueStore& store) {
  const auto& v = store.entries;
  const size_t n = v.size();
  if (n == 0) return 0;
  size_t best = 1;
  double mode = v[0].first;
  size_t i = 0;  // 0-based position of the run under way
  while (true) {
    size_t len = 1;
    while (i + len < n && v[i + len].first == v[i].first) ++len;
    if (len > best) {
      best = len;
      mode = v[i].first;
    }
    i += len;
    if (i + 1 >= n) break;  // a last run of one cannot beat best
  }
  return mode;
}

}  // namespace procedures

namespace procedures {

void shapeFromMoments(const core::ValueStore& store, const MomentRecord& moments,
                      double& skewness, double& kurtosis) {
  const double n = double(store.pairCount());
  const double m = moments.mean;
  double s3 = 0, s4 = 0;
  for (const core::ValueEntry& e : store.entries) {
    const double d = e.first - m;
    const double d2 = d * d;
    s3 += d2 * d;
    s4 += d2 * d2;
  }
  const double m2 = moments.spread * (n - 1) / n;
  skewness = 0;
  kurtosis = 0;
  if (m2 != 0) {
    skewness = numeric::roundReal48((s3 / n) / (std::sqrt(m2) * m2));
    kurtosis = numeric::roundReal48((s4 / n) / (m2 * m2) - 3);
  }
}

std::optional<double> percentileValue(const OrderStatistic& x, int32_t n, int s, int g) {
  // The cut position is taken in extended precision, the step in 6-byte precision.
  const long double step = numeric::roundReal48(100.0 / g);
  const long double pos = (static_cast<long double>(n) + 1) * step * s * 0.01L;
  const long double k = std::trunc(pos);
  const long double f = pos - k;
  if (k < 1 || k + 1 > n) return std::nullopt;
  const double lo = x(int32_t(k));
  const double hi = x(int32_t(k) + 1);
  return double(lo + (hi - lo) * f);
}

std::optional<double> percentileValue(const core::ValueStore& store, int s, int g) {
  return percentileValue([&](int32_t k) { return store.at(k).first; }, store.pairCount(), s, g);
}

int statisticDecimals(const core::ValueStore& store) {
  return std::max<int>(store.printDecimalsX, 3);
}

}  // namespace procedures

namespace procedures {

ColumnSummary summarizeSortedColumn(const MomentRecord& moments, const core::ValueStore& store) {
  ColumnSummary out;
  out.moments = moments;
  shapeFromMoments(store, out.moments, out.skewness, out.kurtosis);
  out.sampleMode = modeOfSortedColumn(store);
  out.median = numeric::medianOfSortedColumn(store, 1);
  out.standardDeviation = std::sqrt(out.moments.spread);
  out.standardError = out.standardDeviation / std::sqrt(double(store.pairCount()));
  return out;
}

ColumnSummary shapeStatistics(core::ValueStore& store, const numeric::SortProgress& progress) {
  // The moments are added in collection order, before the sort.
  const MomentRecord moments = columnMoments(store, 1);
  numeric::sortValueStore(store, 1, progress);
  return summarizeSortedColumn(moments, store);
}

void writeStatisticsBlock(core::ProgramState& st, const ColumnSummary& sum, int decimals) {
  const MomentRecord& m = sum.moments;
  auto num = [&](double x, int w) { return report::formatNumber(st, x, w, decimals); };
  const std::string gap = report::blanks(7);
  report::writeReportLine(st, "\r\n   Mean" + num(m.mean, 15) + gap + "Std Err" +
                                  num(sum.standardError, 12) + gap + "Median" +
                                  num(sum.median, 13));
  report::writeReportLine(st, report::blanks(3) + "Mode" + num(sum.sampleMode, 15) + gap +
                                  "Std Dev" + num(sum.standardDeviation, 12) + gap + "Variance" +
                                  num(m.spread, 11));
  report::writeReportLine(st, report::blanks(3) + "Kurtosis" + num(sum.kurtosis, 11) + gap +
                                  "Skewness" + num(sum.skewness, 11) + gap + "Range" +
                                  num(m.maximum - m.minimum, 14));
  report::writeReportLine(st, report::blanks(3) + "Minimum" + num(m.minimum, 12) + gap + "Maximum" +
                                  num(m.maximum, 12) + gap + "Sum" + num(m.sum, 16));
}

void writePercentileTable(core::ProgramState& st, const core::ValueStore& sorted, int16_t g) {
  writePercentileTable(st, [&](int32_t k) { return sorted.at(k).first; }, sorted.pairCount(),
                       sorted.printDecimalsX, g);
}

void writePercentileTable(core::ProgramState& st, const OrderStatistic& x, int32_t n, int decimals,
                          int16_t g) {
  std::vector<std::optional<double>> values;
  for (int s = 1; s <= g - 1; ++s) values.push_back(percentileValue(x, n, s, g));
  writePercentileTable(st, values, decimals, g);
}

void writePercentileTable(core::ProgramState& st, const std::vector<std::optional<double>>& values,
                          int decimals, int16_t g) {
  report::writeReportLine(st, "");
  const double step = numeric::roundReal48(100.0 / g);
  const std::string heading = "Percentile" + report::blanks(4) + "Value" + report::blanks(6);
  report::writeReport(st, heading + heading + heading);
  report::writeReportLine(st, "\r\n");
  for (int s = 1; s <= g - 1; ++s) {
    report::writeReport(st, report::formatNumber(st, s * step, 7, 2));
    const std::optional<double>& v = values[size_t(s - 1)];
    report::writeReport(st, v ? report::formatNumber(st, *v, 12, decimals)
                              : report::blanks(7) + "." + report::blanks(4));
    if (s % 3 != 0) {
      report::writeReport(st, report::blanks(6));
    } else {
      report::writeReportLine(st, "");
    }
  }
  if ((g - 1) % 3 != 0) report::writeReportLine(st, "");
}

std::string writeDescriptiveLine(const core::ProgramState& st, const MomentRecord& r, int d) {
  return writeDescriptiveLine(st, r, d, d);
}

std::string writeDescriptiveLine(const core::ProgramState& st, const MomentRecord& r, int d,
                                 int extremeDecimals) {
  if (r.n == 0) return report::blanks(7) + "Variable is missing for every case" + report::blanks(8);
  // The count as an integer after a blank: the same text as a number of width 7
  // up to six digits, and exact (one column wider) beyond, where a number would
  // turn to E notation.
  return report::formatNumber(st, r.mean, 11, d) +
         report::formatNumber(st, std::sqrt(r.spread), 11, d) +
         report::formatNumber(st, r.minimum, 10, extremeDecimals) +
         report::formatNumber(st, r.maximum, 10, extremeDecimals) +
         " " + report::intToText(int32_t(r.n), 6);
}

}  // namespace procedures
