/*
 * Counts the two groups, walks a store sorted by y one run of equal values at a time, and tracks
 * the largest positive, negative and absolute gaps between the groups' cumulative proportions. The
 * absolute gap becomes the K-S Z and its two-tailed probability. runKolmogorovSmirnov must keep
 * the two codes and sort by column 2 before computing, because the walk depends on that order.
 * writeKolmogorovSmirnov then prints the case counts and the differences.
 */
#include "procedures/kolmogorov_smirnov.h"

#include <algorithm>
#include <cmath>

#include "data/analysis_checks.h"
#include "numeric/distributions.h"
#include "numeric/sorting.h"
#include "procedures/rank_test_common.h"
#include "procedures/sort_indicator.h"
#include "report/report_writer.h"

namespace procedures {

KolmogorovSmirnovResults computeKolmogorovSmirnov(const core::ValueStore& sorted, int16_t g1) {
  KolmogorovSmirnovResults r;
  // Any entry whose x is not g1 counts as group 2, so the store must hold only the two groups'
  // pairs.
  for (const core::ValueEntry& e : sorted.entries) (e.first == g1 ? r.n1 : r.n2) += 1;
  r.cases = r.n1 + r.n2;
  // An empty group leaves z and p at blankValue; runKolmogorovSmirnov tests z for that.
  if (r.n1 * r.n2 == 0) return r;
  const auto& v = sorted.entries;
  double c1 = 0, c2 = 0;
  // The distribution functions change only at the end of a run of equal values.
  for (size_t i = 0; i < v.size();) {
    const double y = v[i].second;
    // This inner loop moves i past the whole run, so the outer loop needs no increment and each
    // gap is taken after a complete run of ties.
    for (; i < v.size() && v[i].second == y; ++i) (v[i].first == g1 ? c1 : c2) += 1;
    // Example: with n1 = 2 and n2 = 3, a first run holding one group-1 case gives d = 1/2 - 0/3 =
    // 0.5.
    const double d = c1 / r.n1 - c2 / r.n2;
    r.positive = std::max(r.positive, d);
    r.negative = std::min(r.negative, d);
    r.absolute = std::max(r.absolute, std::fabs(d));
  }
  // Z = sqrt(n1*n2/N) * D; for n1 = 2, n2 = 3 and D = 0.5 this is sqrt(6/5) * 0.5, about 0.548.
  r.z = std::sqrt(r.n1 * r.n2 / r.cases) * r.absolute;
  // Z is rounded with roundReal48 before the probability is looked up.
  r.p = numeric::ksProbability(numeric::roundReal48(r.z));
  return r;
}

void writeKolmogorovSmirnov(core::ProgramState& st, const KolmogorovSmirnovResults& r) {
  using namespace report;
  const auto& o = st.options;
  const std::string& x = pairXName(st);
  data::writeSelectionHeader(st);
  writeReportLine(st, "\r\n" + codedBlanks(10) + "Cases\r\n");
  writeReportLine(st, intToText(int32_t(r.n1), 15) + "  " + x + " = " +
                          formatNumber(st, o.ksGroup1, 5, 2));
  writeReportLine(st, intToText(int32_t(r.n2), 15) + "  " + x + " = " +
                          formatNumber(st, o.ksGroup2, 5, 2));
  writeReportLine(st, codedBlanks(10) + "-----");
  writeReportLine(st, intToText(int32_t(r.cases), 15) + "  Total");
  writeReportLine(st, "\r\n" + codedBlanks(15) + "Most Extreme Differences");
  writeReportLine(st, codedBlanks(8) + "Absolute" + codedBlanks(7) + "Positive" + codedBlanks(7) +
                          "Negative" + codedBlanks(10) + "K-S Z" + codedBlanks(6) + "2-tailed P");
  writeReportLine(st, formatNumber(st, r.absolute, 16, 5) + formatNumber(st, r.positive, 15, 5) +
                          formatNumber(st, r.negative, 15, 5) + formatNumber(st, r.z, 15, 3) +
                          formatNumber(st, r.p, 15, 3));
}

void runKolmogorovSmirnov(core::ProgramState& st) {
  const auto& o = st.options;
  numeric::keepTwoCodes(st.data.store, o.ksGroup1, o.ksGroup2);
  // The computation depends on this sort by y, column 2, done after the other codes are dropped.
  numeric::sortValueStore(st.data.store, 2, sortIndicator(st));
  const KolmogorovSmirnovResults r = computeKolmogorovSmirnov(st.data.store, o.ksGroup1);
  if (r.z == core::blankValue) {
    report::writeReportLine(st, "\r\n*** One empty group ***");
    return;
  }
  writeKolmogorovSmirnov(st, r);
}

}  // namespace procedures
