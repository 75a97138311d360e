#include "procedures/kruskal_wallis.h"

#include <cmath>

#include "data/analysis_checks.h"
#include "numeric/ranking.h"
#include "numeric/distributions.h"
#include "procedures/rank_test_common.h"
#include "report/report_writer.h"

namespace procedures {

void rankRange(core::ProgramState& st, numeric::SortState& ss, int16_t lo, int16_t hi) {
  numeric::keepRange(st.data.store, lo, hi);
  numeric::rankColumn(st, ss, 2);
}

KruskalWallisResults computeKruskalWallis(const core::ValueStore& ranked, double tieSum) {
  KruskalWallisResults r;
  GroupTable& t = r.table;
  for (const core::ValueEntry& e : ranked.entries) {
    GroupTally* g = t.find(e.first);
    if (g == nullptr) continue;
    g->n += 1;
    g->rankSum += e.second;
    r.cases += 1;
  }
  sortGroups(t.groups, &GroupTally::code);
  for (GroupTally& g : t.groups) g.meanRank = g.rankSum / g.n;
  sortGroups(t.groups, &GroupTally::meanRank);
  if (r.groupCount() <= 1 || t.tooManyValues) return r;
  const double n = r.cases;
  double sum = 0;
  for (const GroupTally& g : t.groups) sum += g.rankSum * g.rankSum / g.n;
  double h = 12 / (n * (n + 1)) * sum - 3 * (n + 1);
  // Equal mean ranks give 0 up to rounding; H is never negative.
  if (h < 1e-12 * 3 * (n + 1)) h = 0;
  r.h = r48(h);
  const int df = r.groupCount() - 1;
  r.p = numeric::chiSquareUpperTail(r48(r.h), df);
  const double correction = 1 - tieSum / (n * n * n - n);
  if (r.h == 0) r.hCorrected = r.h;
  else if (correction > 0) r.hCorrected = r.h / correction;
  if (r.hCorrected != core::blankValue)
    r.pCorrected = numeric::chiSquareUpperTail(r48(r.hCorrected), df);
  return r;
}

double kruskalWallisH(core::ProgramState& st, int16_t lo, int16_t hi) {
  numeric::SortState ss;
  rankRange(st, ss, lo, hi);
  return computeKruskalWallis(st.data.store, ss.tieCorrection).h;
}

void writeKruskalWallis(core::ProgramState& st, const KruskalWallisResults& r) {
  using namespace report;
  const std::string& x = pairXName(st);
  writeReportLine(st, "\r\n" + blanks(5) + "Mean Rank" + blanks(4) + "Cases\r\n");
  for (const GroupTally& g : r.table.groups)
    writeReportLine(st, formatNumber(st, g.meanRank, 14, 2) + formatNumber(st, g.n, 9, 0) +
                            "  " + x + " = " + formatNumber(st, g.code, 5, 2));
  writeReportLine(st, blanks(20) + "---");
  writeReportLine(st, formatNumber(st, r.cases, 23, 0) + blanks(4) + "Total\r\n");
  writeReportLine(st, blanks(49) + "Corrected for Ties");
  writeReportLine(st, blanks(9) + "CASES" + blanks(4) + "Chi-Square  Significance" + blanks(4) +
                          "Chi-Square  Significance");
  writeReportLine(st, formatNumber(st, r.cases, 14, 0) + formatNumber(st, r.h, 14, 4) +
                          formatNumber(st, r.p, 14, 4) + formatNumber(st, r.hCorrected, 14, 4) +
                          formatNumber(st, r.pCorrected, 14, 4));
}

void runKruskalWallis(core::ProgramState& st) {
  numeric::SortState ss;
  const auto& o = st.options;
  rankRange(st, ss, o.kwRangeLow, o.kwRangeHigh);
  const KruskalWallisResults r = computeKruskalWallis(st.data.store, ss.tieCorrection);
  if (!data::checkGroups(st, r.groupCount(), r.table.tooManyValues, r.h)) return;
  writeKruskalWallis(st, r);
}

}  // namespace procedures
