#include "procedures/median_test.h"

#include "data/analysis_checks.h"
#include "numeric/distributions.h"
#include "procedures/rank_test_common.h"
#include "procedures/sort_indicator.h"
#include "report/report_writer.h"

namespace procedures {

double keepMedianGroups(core::ValueStore& store, int16_t a, int16_t b, bool extended,
                        const numeric::SortProgress& progress) {
  if (extended) numeric::keepRange(store, a, b);
  else numeric::keepTwoCodes(store, a, b);
  return numeric::medianOfColumn(store, 2, progress);
}

MedianTestResults computeMedianTest(const core::ValueStore& store, double median) {
  MedianTestResults r;
  r.median = median;
  GroupTable& t = r.table;
  for (const core::ValueEntry& e : store.entries) {
    GroupTally* g = t.find(e.first);
    if (g == nullptr) continue;
    g->n += 1;
    r.cases += 1;
    if (e.second > median) {
      g->above += 1;
      r.above += 1;
    } else {
      g->atOrBelow += 1;
      r.atOrBelow += 1;
    }
  }
  sortGroups(t.groups, &GroupTally::above);
  r.degreesOfFreedom = r.groupCount() - 1;
  if (r.groupCount() <= 1 || r.cases == 0 || r.above == 0 || t.tooManyValues) return r;
  double chi = 0;
  for (const GroupTally& g : t.groups) {
    const double e = g.n / r.cases;
    const double da = g.above - e * r.above, db = g.atOrBelow - e * r.atOrBelow;
    chi += da * da / (e * r.above) + db * db / (e * r.atOrBelow);
  }
  r.chiSquare = chi;
  r.p = numeric::chiSquareUpperTail(r48(chi), r.degreesOfFreedom);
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

void runMedianTest(core::ProgramState& st) {
  const auto& o = st.options;
  const double m = keepMedianGroups(st.data.store, o.medianGroup1, o.medianGroup2,
                                    o.medianExtended != 0, sortIndicator(st));
  const MedianTestResults r = computeMedianTest(st.data.store, m);
  if (r.table.tooManyValues) {
    // A 251st code stops the test as it stops Kruskal-Wallis.
    data::checkGroups(st, r.groupCount(), true, r.chiSquare);
    return;
  }
  if (r.chiSquare == core::blankValue) {
    report::writeReportLine(st, "\r\n*** Unable to calculate statistic ***");
    return;
  }
  writeMedianTest(st, r);
}

}  // namespace procedures
