#include "procedures/moses.h"

#include <algorithm>
#include <cmath>

#include "data/analysis_checks.h"
#include "numeric/sorting.h"
#include "procedures/rank_test_common.h"
#include "procedures/ranks_in_order.h"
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

MosesSpan mosesSpan(double lowRank, double highRank, int32_t nc, int32_t ne, int32_t h) {
  MosesSpan s;
  s.span = r48(highRank) - r48(lowRank) + 1;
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

MosesBounds mosesBounds(int32_t nc, int32_t ne, int16_t requestedOutliers) {
  MosesBounds b;
  b.nc = nc;
  b.ne = ne;
  b.trimmed = nc > 0 ? mosesTrimming(nc, requestedOutliers) : 0;
  b.wanted = {1, nc, b.trimmed + 1, nc - b.trimmed};
  return b;
}

void countControlCase(MosesBounds& b) {
  ++b.seen;
  for (size_t k = 0; k < b.wanted.size(); ++k)
    if (b.wanted[k] == b.seen) b.pending |= 1u << k;
}

void endRankRun(MosesBounds& b, double rank) {
  for (size_t k = 0; k < b.wanted.size(); ++k)
    if (b.pending & (1u << k)) b.rank[k] = rank;
  b.pending = 0;
}

MosesResults computeMoses(const MosesBounds& b, int16_t requestedOutliers) {
  MosesResults r;
  r.nc = b.nc;
  r.ne = b.ne;
  r.cases = r.nc + r.ne;
  if (r.nc == 0 || r.ne == 0) return r;
  r.trimmed = b.trimmed;
  r.trimmingCut = r.trimmed < requestedOutliers;
  r.observed = mosesSpan(b.rank[0], b.rank[1], r.nc, r.ne, 0);
  r.afterTrimming = mosesSpan(b.rank[2], b.rank[3], r.nc, r.ne, r.trimmed);
  return r;
}

MosesResults computeMoses(const core::ValueStore& ranked, int16_t gc, int16_t requestedOutliers) {
  int32_t nc = 0, ne = 0;
  for (const core::ValueEntry& e : ranked.entries) ++(e.first == gc ? nc : ne);
  MosesBounds b = mosesBounds(nc, ne, requestedOutliers);
  for (const core::ValueEntry& e : ranked.entries) {
    if (e.first == gc) countControlCase(b);
    endRankRun(b, e.second);
  }
  return computeMoses(b, requestedOutliers);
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
  const int16_t gc = o.mosesGroup1, ge = o.mosesGroup2;
  auto& store = st.data.store;
  if (!store.onDisk()) numeric::sortValueStore(store, 2, sortIndicator(st));
  auto kept = [&](double x) { return numeric::isEitherCode(x, gc, ge); };
  // The trimming, and so which control ranks bound the spans, follows from
  // the group sizes: one pass counts them, a second ranks.
  int32_t nc = 0, ne = 0;
  bool read = data::visitInOrder(st, 2, [&](const core::ValueEntry& e) {
    if (kept(e.first)) ++(e.first == gc ? nc : ne);
    return true;
  });
  MosesBounds b = mosesBounds(nc, ne, o.mosesOutliers);
  double tieSum = 0;
  if (read && nc > 0 && ne > 0)
    read = rankInOrder(
        st, kept, [&](const core::ValueEntry& e) { if (e.first == gc) countControlCase(b); },
        [&](double rank) { endRankRun(b, rank); }, tieSum);
  if (!read) {
    data::writeAbortReason(st);
    return;
  }
  const MosesResults r = computeMoses(b, o.mosesOutliers);
  if (r.nc == 0 || r.ne == 0) {
    report::writeReportLine(st, "\r\n*** One empty group ***");
    return;
  }
  // The sort's alert gives way to the status colours once there is a report to write.
  report::showIndicator(st, "WAIT  ", uint8_t(st.screen.colours.statusAttr | 0x80));
  writeMoses(st, r);
}

}  // namespace procedures
