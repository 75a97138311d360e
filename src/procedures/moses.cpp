#include "procedures/moses.h"

#include <algorithm>
#include <cmath>

#include "data/analysis_checks.h"
#include "procedures/mann_whitney.h"
#include "procedures/rank_test_common.h"
#include "procedures/sort_indicator.h"
#include "report/indicator.h"
#include "report/report_writer.h"

namespace procedures {

namespace {

// The largest C(N, nc) whose running products stay exact integers in a double.
constexpr double exactLimit = 9007199254740992.0;  // 2^53

double logBinomial(int32_t n, int32_t k) {
  if (k < 0 || n < k) return -INFINITY;
  if (k == 0 || k == n) return 0;
  return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0);
}

}  // namespace

double binomialCoefficient(int32_t n, int32_t k) {
  if (k == 0) return 1;
  if (k < 0 || n < k) return 0;
  // Multiplying and dividing in turn over the shorter of the two spans keeps
  // every partial result the whole number C(j + i, i), so nothing overflows
  // before the result itself does.
  const int32_t j = std::max(k, n - k);
  double c = 1;
  for (int32_t i = 1; i <= n - j; ++i) c = c * (j + i) / i;
  return c;
}

double mosesProbability(int32_t g, int32_t nc, int32_t ne, int32_t h) {
  if (g < 0) return 0;
  const int32_t m = nc - 2 * h, n = nc + ne;
  const int32_t last = std::min(g, ne);  // later terms have C(., negative) = 0
  const double total = binomialCoefficient(n, nc);
  double sum = 0;
  if (total <= exactLimit) {
    for (int32_t i = 0; i <= last; ++i)
      sum += binomialCoefficient(i + m - 2, i) * binomialCoefficient(ne + 2 * h + 1 - i, ne - i);
    return sum / total;
  }
  const double logTotal = logBinomial(n, nc);
  for (int32_t i = 0; i <= last; ++i)
    sum += std::exp(logBinomial(i + m - 2, i) + logBinomial(ne + 2 * h + 1 - i, ne - i) - logTotal);
  return sum;
}

MosesSpan mosesSpan(const core::ValueStore& ranked, int16_t gc, int32_t nc, int32_t ne, int32_t h) {
  const auto& v = ranked.entries;
  double low = 0, high = 0;
  int32_t seen = 0;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].first == gc && ++seen == h + 1) {
      low = r48(v[i].second);
      break;
    }
  seen = 0;
  for (size_t i = v.size(); i-- > 0;)
    if (v[i].first == gc && ++seen == h + 1) {
      high = r48(v[i].second);
      break;
    }
  MosesSpan s;
  s.span = high - low + 1;
  // Ties can pull the span below its least value m, which no placement of
  // distinct ranks reaches: that is the least extreme span, not an impossible
  // one, so it counts as the least value.
  const int32_t g = std::max(0, int32_t(roundHalfEven(s.span - (nc - 2 * h))));
  s.probability = mosesProbability(g, nc, ne, h);
  return s;
}

int32_t mosesTrimming(int32_t nc, int16_t requested) {
  int32_t h = requested;
  if (h == 0) h = std::max<int32_t>(int32_t(0.05 * nc), 1);
  return std::min(h, (nc - 2) / 2);
}

MosesResults computeMoses(const core::ValueStore& ranked, int16_t gc, int16_t requestedOutliers) {
  MosesResults r;
  for (const core::ValueEntry& e : ranked.entries) ++(e.first == gc ? r.nc : r.ne);
  r.cases = r.nc + r.ne;
  if (r.nc == 0 || r.ne == 0) return r;
  r.observed = mosesSpan(ranked, gc, r.nc, r.ne, 0);
  r.trimmed = mosesTrimming(r.nc, requestedOutliers);
  r.trimmingCut = r.trimmed < requestedOutliers;
  r.afterTrimming = mosesSpan(ranked, gc, r.nc, r.ne, r.trimmed);
  return r;
}

void writeMoses(core::ProgramState& st, const MosesResults& r) {
  using namespace report;
  const auto& o = st.options;
  const std::string& x = pairXName(st);
  data::writeSelectionHeader(st);
  writeReportLine(st, "\r\n" + codedBlanks(17) + "Cases\r\n");
  writeReportLine(st, "     (CONTROL)  " + intToText(r.nc, 6) + "  " + x + " = " +
                          formatNumberLeft(st, o.mosesGroup1, 12, 2));
  writeReportLine(st, "  (EXPERIMENTAL)" + intToText(r.ne, 6) + "  " + x + " = " +
                          formatNumberLeft(st, o.mosesGroup2, 12, 2));
  writeReportLine(st, codedBlanks(17) + "-----");
  writeReportLine(st, intToText(r.cases, 22) + "  Total");
  writeReportLine(st, "\r\n 1-tailed P     Span of Control Group");
  auto span = [&](const MosesSpan& s) {
    return formatNumber(st, s.probability, 9, 4) + formatNumber(st, s.span, 12, 0);
  };
  writeReportLine(st, span(r.observed) + "   Observed");
  writeReportLine(st, span(r.afterTrimming) + "   After removing " + intToText(r.trimmed, 0) +
                          " Outlier(s) from each end");
  if (r.trimmingCut)
    writeReportLine(st,
                    "\r\nControl group too small.  Could not remove as MANY OUTLIERS AS REQUESTED");
}

void runMoses(core::ProgramState& st) {
  const auto& o = st.options;
  rankTwoGroups(st.data.store, o.mosesGroup1, o.mosesGroup2, sortIndicator(st));
  const MosesResults r = computeMoses(st.data.store, o.mosesGroup1, o.mosesOutliers);
  if (r.nc == 0 || r.ne == 0) {
    report::writeReportLine(st, "\r\n*** One empty group ***");
    return;
  }
  // The sort's alert gives way to the status colours once there is a report to write.
  report::showIndicator(st, "WAIT  ", uint8_t(st.screen.colours.statusAttr | 0x80));
  writeMoses(st, r);
}

}  // namespace procedures
