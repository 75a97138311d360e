/*
 * Runs the median test on the current pair. It keeps the pairs whose X is one of two codes, or
 * lies between them, and finds the grand median of Y. It then tallies each group's Y values above
 * the median and at or below it, and turns the counts into a chi-square. In memory,
 * keepMedianGroups filters and sorts the store and computeMedianTest counts it. On disk,
 * countOnDisk filters, sorts and counts the paged entries, then finishMedianTest runs once all
 * counts are in. runMedianTest reports too many codes, a blank statistic, or the table.
 */
#include "procedures/median_test.h"

#include "data/analysis_checks.h"
#include "data/paged_entries.h"
#include "numeric/distributions.h"
#include "procedures/rank_test_common.h"
#include "procedures/sort_indicator.h"
#include "report/report_writer.h"

namespace procedures {

double keepMedianGroups(core::ValueStore& store, int16_t a, int16_t b, bool extended,
                        const numeric::SortProgress& progress) {
  if (extended) numeric::keepRange(store, a, b);
  else numeric::keepTwoCodes(store, a, b);
  // Column 2 is Y, so the store ends up sorted by Y and the median is read from that order.
  return numeric::medianOfColumn(store, 2, progress);
}

void countMedianPair(MedianTestResults& r, const core::ValueEntry& e) {
  GroupTally* g = r.table.find(e.first);
  // A pair whose code gets no group from the table counts nowhere, not even in N.
  if (g == nullptr) return;
  g->n += 1;
  r.cases += 1;
  // Only strictly greater values go above: with median 5, a Y of 5 counts as at or below.
  if (e.second > r.median) {
    g->above += 1;
    r.above += 1;
  } else {
    g->atOrBelow += 1;
    r.atOrBelow += 1;
  }
}

void finishMedianTest(MedianTestResults& r) {
  GroupTable& t = r.table;
  // Groups are sorted by their count above the median, which gives the print order.
  sortGroups(t.groups, &GroupTally::above);
  r.degreesOfFreedom = r.groupCount() - 1;
  // degreesOfFreedom is set even here. Leaving early keeps chiSquare and p blank, and avoids
  // dividing by a zero total above.
  if (r.groupCount() <= 1 || r.cases == 0 || r.above == 0 || t.tooManyValues) return;
  double chi = 0;
  for (const GroupTally& g : t.groups) {
    // e is the group's share of all cases. A group with 4 of 10 cases, when A is 6, expects 2.4
    // above; observing 3 adds 0.36/2.4 = 0.15.
    const double e = g.n / r.cases;
    const double da = g.above - e * r.above, db = g.atOrBelow - e * r.atOrBelow;
    chi += da * da / (e * r.above) + db * db / (e * r.atOrBelow);
  }
  r.chiSquare = chi;
  // Only the probability sees chi after r48; chiSquare keeps the sum as computed.
  r.p = numeric::chiSquareUpperTail(r48(chi), r.degreesOfFreedom);
}

MedianTestResults computeMedianTest(const core::ValueStore& store, double median) {
  MedianTestResults r;
  r.median = median;
  for (const core::ValueEntry& e : store.entries) countMedianPair(r, e);
  finishMedianTest(r);
  return r;
}

void writeMedianTest(core::ProgramState& st, const MedianTestResults& r) {
  using namespace report;
  const std::string& x = pairXName(st);
  writeReportLine(st, "\r\n" + codedBlanks(21) + "Gt Median" + codedBlanks(4) + "Le Median\r\n");
  for (const GroupTally& g : r.table.groups)
    writeReportLine(st, padRight(x + " = " + formatNumberLeft(st, g.code, 12, 2), 17) +
                            formatNumber(st, g.above, 10, 0) + formatNumber(st, g.atOrBelow, 13, 0));
  writeReportLine(st, "\r\n" + codedBlanks(10) + "Cases" + codedBlanks(8) + "Median" +
                          codedBlanks(4) + "Chi-square" + codedBlanks(4) + "D.F." + codedBlanks(2) +
                          "Significance");
  writeReportLine(st, formatNumber(st, r.cases, 14, 0) + formatNumber(st, r.median, 14, 3) +
                          formatNumber(st, r.chiSquare, 14, 4) + intToText(r.degreesOfFreedom, 8) +
                          formatNumber(st, r.p, 12, 4));
}

namespace {

// The groups are made in the order their codes first come in the sorted pairs,
// and the print order sorts them unstably: the pairs on disk go through the
// very filter and sort memory would, in place, to come in the same order.
// False when they could not be read back (abort flag set).
bool countOnDisk(core::ProgramState& st, MedianTestResults& r) {
  const auto& o = st.options;
  const int16_t a = o.medianGroup1, b = o.medianGroup2;
  data::PagedEntries p;
  if (!data::openPagedEntries(st, p)) return false;
  auto get = [&](int64_t i) { return data::pagedEntry(st, p, i); };
  auto set = [&](int64_t i, const core::ValueEntry& e) { data::setPagedEntry(st, p, i, e); };
  // keepInPlace compacts the kept pairs to the front and returns how many there are.
  const int64_t n =
      o.medianExtended != 0
          ? numeric::keepInPlace(p.count, get, set, [&](double x) { return numeric::inRange(x, a, b); })
          : numeric::keepInPlace(p.count, get, set, [&](double x) { return numeric::isEitherCode(x, a, b); });
  if (n > 0) {
    const numeric::SortProgress progress = sortIndicator(st);
    progress("SORT  ");
    data::sortPagedEntries(st, p, n, 2);
    progress("WAIT  ");
  }
  // medianOfSorted counts from 1, while paged entries count from 0.
  r.median = numeric::medianOfSorted(n, [&](int64_t i) { return get(i - 1).second; });
  for (int64_t i = 0; i < n && !st.abortFlag; ++i) countMedianPair(r, get(i));
  // The file is closed even after an abort, and p.failed is read only afterwards.
  closePagedEntries(st, p);
  return !p.failed && !st.abortFlag;
}

}  // namespace

void runMedianTest(core::ProgramState& st) {
  const auto& o = st.options;
  MedianTestResults r;
  if (st.data.store.onDisk()) {
    if (!countOnDisk(st, r)) {
      data::writeAbortReason(st);
      return;
    }
    // On disk the counting happened while reading, so the test is finished here.
    finishMedianTest(r);
  } else {
    const double m = keepMedianGroups(st.data.store, o.medianGroup1, o.medianGroup2,
                                      o.medianExtended != 0, sortIndicator(st));
    r = computeMedianTest(st.data.store, m);
  }
  if (r.table.tooManyValues) {
    // A 251st code stops the test as it stops Kruskal-Wallis.
    data::checkGroups(st, r.groupCount(), true, r.chiSquare);
    return;
  }
  // A blank statistic means fewer than two groups, no cases, or nothing above the median.
  if (r.chiSquare == core::blankValue) {
    report::writeReportLine(st, "\r\n*** Unable to calculate statistic ***");
    return;
  }
  writeMedianTest(st, r);
}

}  // namespace procedures
