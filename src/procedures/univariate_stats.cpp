/*
 * Computes one variable's summary: running moments are finished into variances, then columnSummary
 * adds shape, mode, median, standard error and range from values visited in ascending order,
 * either from a store sorted by column 1 or from a distinct-value list with counts. Both sources
 * go through AscendingValues, so orderStatistic and forEachRun serve both the same way. The write
 * functions turn the summary and percentile table into report lines.
 */
#include "procedures/univariate_stats.h"

#include <algorithm>
#include <cmath>

#include "numeric/real48.h"
#include "numeric/repeated_sum.h"
#include "report/report_writer.h"

namespace procedures {

namespace {

// Column 2 reads the second value of the entry; any other column number reads the first.
double columnValue(const core::ValueEntry& e, int column) {
  return column == 2 ? e.second : e.first;
}

// visit(value, count) for each run of equal values, in ascending order.
template <class Visit>
void forEachRun(const AscendingValues& values, Visit visit) {
  // A distinct list already holds one entry per run; a sorted store is grouped here by equal first
  // values, so 1, 1, 2 visits (1, 2) then (2, 1).
  if (values.distinct) {
    for (const ValueCount& v : *values.distinct) visit(v.value, v.count);
    return;
  }
  const auto& e = values.sorted->entries;
  for (size_t i = 0; i < e.size();) {
    size_t j = i + 1;
    while (j < e.size() && e[j].first == e[i].first) ++j;
    visit(e[i].first, double(j - i));
    i = j;
  }
}

}  // namespace

void finishVariance(MomentRecord& r) {
  // The division is skipped when the sum is 0, which covers a single value (n - 1 = 0): its
  // variance is 0 rather than a division by zero.
  r.variance = r.sumSquaredDeviations != 0 ? r.sumSquaredDeviations / (r.n - 1) : 0;
  r.standardDeviation = std::sqrt(r.variance);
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

AscendingValues ascendingValues(const core::ValueStore& sortedByColumn1) {
  AscendingValues v;
  v.sorted = &sortedByColumn1;
  v.count = sortedByColumn1.pairCount();
  return v;
}

AscendingValues ascendingValues(const std::vector<ValueCount>& distinctAscending) {
  AscendingValues v;
  v.distinct = &distinctAscending;
  double total = 0;
  // ends holds running totals, so counts 2 and 3 give ends 2 and 5 and a count of 5.
  for (const ValueCount& e : distinctAscending) v.ends.push_back(total += e.count);
  v.count = int32_t(total);
  return v;
}

// k counts from 1; for a distinct list the first end at or above k picks the entry, so with ends 2
// and 5, k = 2 gives the first value and k = 3 the second.
double orderStatistic(const AscendingValues& values, int32_t k) {
  if (values.sorted) return values.sorted->at(k).first;
  const auto at = std::lower_bound(values.ends.begin(), values.ends.end(), double(k));
  return (*values.distinct)[size_t(at - values.ends.begin())].value;
}

double sampleMode(const AscendingValues& values) {
  // best starts at 1 and a run must be strictly longer to win, so ties keep the smaller value and
  // all-unique data give the smallest value; no values give 0.
  double best = 1, mode = values.count > 0 ? orderStatistic(values, 1) : 0;
  forEachRun(values, [&](double x, double count) {
    if (count > best) {
      best = count;
      mode = x;
    }
  });
  return mode;
}

ColumnSummary columnSummary(const MomentRecord& moments, const AscendingValues& values) {
  ColumnSummary out;
  out.moments = moments;
  const double n = values.count;
  const double m = moments.mean;
  // Third and fourth powers of the deviations, value by value in ascending order.
  double s3 = 0, s4 = 0;
  forEachRun(values, [&](double x, double count) {
    const double d = x - m;
    const double d2 = d * d;
    s3 = numeric::addRepeatedly(s3, d2 * d, count);
    s4 = numeric::addRepeatedly(s4, d2 * d2, count);
  });
  // m2 turns the sample variance back into the divide-by-n variance that skewness and kurtosis
  // use; when it is 0 both keep their defaults.
  const double m2 = moments.variance * (n - 1) / n;
  if (m2 != 0) {
    out.skewness = numeric::roundReal48((s3 / n) / (std::sqrt(m2) * m2));
    out.kurtosis = numeric::roundReal48((s4 / n) / (m2 * m2) - 3);
  }
  out.sampleMode = sampleMode(values);
  const int32_t k = values.count;
  // k = 5 takes the 3rd value; k = 4 averages the 2nd and 3rd.
  out.median = k % 2 == 1 ? orderStatistic(values, k / 2 + 1)
                          : (orderStatistic(values, k / 2) + orderStatistic(values, k / 2 + 1)) / 2;
  out.standardError = moments.standardDeviation / std::sqrt(n);
  out.range = moments.maximum - moments.minimum;
  return out;
}

std::optional<double> percentileValue(const AscendingValues& values, int s, int g) {
  // The cut position is taken in extended precision, the step in 6-byte precision.
  const long double step = numeric::roundReal48(100.0 / g);
  // For n = 9, g = 4, s = 1: step 25, pos = 10 * 25 * 0.01 = 2.5, so k = 2, f = 0.5 and the result
  // lies halfway between the 2nd and 3rd values.
  const long double pos = (static_cast<long double>(values.count) + 1) * step * s * 0.01L;
  const long double k = std::trunc(pos);
  const long double f = pos - k;
  // With n = 2 and the same s and g, pos = 0.75 gives k = 0 and no value.
  if (k < 1 || k + 1 > values.count) return std::nullopt;
  const double lo = orderStatistic(values, int32_t(k));
  const double hi = orderStatistic(values, int32_t(k) + 1);
  return double(lo + (hi - lo) * f);
}

PercentileTable percentileTable(const AscendingValues& values, int16_t g, int decimals) {
  PercentileTable t;
  t.groups = g;
  t.decimals = decimals;
  const double step = numeric::roundReal48(100.0 / g);
  // g - 1 cut points at s * step percent, e.g. 25, 50 and 75 for g = 4.
  for (int s = 1; s <= g - 1; ++s) t.cutPoints.push_back({s * step, percentileValue(values, s, g)});
  return t;
}

int statisticDecimals(const core::ValueStore& store) { return statisticDecimals(store.printDecimalsX); }

void writeStatisticsBlock(core::ProgramState& st, const ColumnSummary& sum, int decimals) {
  const MomentRecord& m = sum.moments;
  auto num = [&](double x, int w) { return report::formatNumber(st, x, w, decimals); };
  const std::string gap = report::codedBlanks(7);
  // The leading CR LF puts a blank line above the block; each line holds three labelled numbers
  // separated by seven coded blanks.
  report::writeReportLine(st, "\r\n   Mean" + num(m.mean, 15) + gap + "Std Err" +
                                  num(sum.standardError, 12) + gap + "Median" +
                                  num(sum.median, 13));
  report::writeReportLine(st, report::codedBlanks(3) + "Mode" + num(sum.sampleMode, 15) + gap +
                                  "Std Dev" + num(m.standardDeviation, 12) + gap + "Variance" +
                                  num(m.variance, 11));
  report::writeReportLine(st, report::codedBlanks(3) + "Kurtosis" + num(sum.kurtosis, 11) + gap +
                                  "Skewness" + num(sum.skewness, 11) + gap + "Range" +
                                  num(sum.range, 14));
  report::writeReportLine(st, report::codedBlanks(3) + "Minimum" + num(m.minimum, 12) + gap +
                                  "Maximum" + num(m.maximum, 12) + gap + "Sum" + num(m.sum, 16));
}

void writePercentileTable(core::ProgramState& st, const PercentileTable& table) {
  report::writeReportLine(st, "");
  const std::string heading =
      "Percentile" + report::codedBlanks(4) + "Value" + report::codedBlanks(6);
  report::writeReport(st, heading + heading + heading);
  report::writeReportLine(st, "\r\n");
  int s = 0;
  for (const PercentileTable::CutPoint& c : table.cutPoints) {
    ++s;
    report::writeReport(st, report::formatNumber(st, c.percent, 7, 2));
    // A cut point without a value prints as a lone point inside the same 12 columns.
    report::writeReport(st, c.value ? report::formatNumber(st, *c.value, 12, table.decimals)
                                    : report::codedBlanks(7) + "." + report::codedBlanks(4));
    if (s % 3 != 0) {
      report::writeReport(st, report::codedBlanks(6));
    } else {
      report::writeReportLine(st, "");
    }
  }
  // A last row with fewer than three entries is ended here; g = 5 gives four entries, so the
  // fourth needs this line end.
  if ((table.groups - 1) % 3 != 0) report::writeReportLine(st, "");
}

std::string descriptiveLineText(const core::ProgramState& st, const MomentRecord& r, int d) {
  return descriptiveLineText(st, r, d, d);
}

std::string descriptiveLineText(const core::ProgramState& st, const MomentRecord& r, int d,
                                int extremeDecimals) {
  // A record with no values prints a message in place of the numbers.
  if (r.n == 0)
    return report::codedBlanks(7) + "Variable is missing for every case" + report::codedBlanks(8);
  // The count as an integer after a blank: the same text as a number of width 7
  // up to six digits, and exact (one column wider) beyond, where a number would
  // turn to E notation.
  return report::formatNumber(st, r.mean, 11, d) +
         report::formatNumber(st, r.standardDeviation, 11, d) +
         report::formatNumber(st, r.minimum, 10, extremeDecimals) +
         report::formatNumber(st, r.maximum, 10, extremeDecimals) +
         " " + report::intToText(int32_t(r.n), 6);
}

}  // namespace procedures
