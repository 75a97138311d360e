#include "procedures/signed_ranks.h"

#include <cmath>

#include "data/analysis_checks.h"
#include "numeric/ranking.h"
#include "numeric/distributions.h"
#include "procedures/rank_test_common.h"
#include "procedures/sort_indicator.h"
#include "report/report_writer.h"

namespace procedures {

double rankDifferences(core::ValueStore& store, const numeric::SortProgress& progress) {
  for (core::ValueEntry& e : store.entries) {
    const double d = e.first - e.second;
    e.first = d;
    e.second = std::fabs(d);
  }
  store.sortedBy = 0;
  return numeric::rankColumn(store, 2, progress);
}

SignedRanksResults computeSignedRanks(const core::ValueStore& ranked, double tails) {
  SignedRanksResults r;
  r.cases = ranked.pairCount();
  // Zero differences sort first, so rank - zeros is the rank among the others.
  double zeros = 0;
  for (const core::ValueEntry& e : ranked.entries) {
    if (e.first == 0) {
      zeros += 1;
    } else if (e.first > 0) {
      r.minusCount += 1;
      r.minusRankSum += e.second - zeros;
    } else {
      r.plusCount += 1;
      r.plusRankSum += e.second - zeros;
    }
  }
  if (r.minusCount > 0) r.minusMeanRank = r.minusRankSum / r.minusCount;
  if (r.plusCount > 0) r.plusMeanRank = r.plusRankSum / r.plusCount;
  r.ties = r48(r.cases - (r.minusCount + r.plusCount));
  const double n = r.cases - zeros;
  if (n <= 0) return r;
  const double t = r.minusCount < r.plusCount ? r.minusRankSum : r.plusRankSum;
  r.z = r48((t - n * (n + 1) / 4) / std::sqrt(n * (n + 1) * (2 * n + 1) / 24));
  r.p = tails * numeric::normalUpperTail(std::fabs(r.z));
  return r;
}

void writeSignedRanks(core::ProgramState& st, const SignedRanksResults& r) {
  using namespace report;
  const std::string& x = pairXName(st);
  const std::string& y = pairYName(st);
  writeReportLine(st, "\r\n" + blanks(5) + "Mean Rank" + blanks(4) + "Cases\r\n");
  writeReportLine(st, formatNumber(st, r.minusMeanRank, 14, 2) + formatNumber(st, r.minusCount, 9, 0) +
                          "  - Ranks (" + y + " Lt " + x + ")");
  writeReportLine(st, formatNumber(st, r.plusMeanRank, 14, 2) + formatNumber(st, r.plusCount, 9, 0) +
                          "  + Ranks (" + y + " Gt " + x + ")");
  writeReportLine(st, formatNumber(st, r.ties, 23, 0) + blanks(4) + "Ties  (" + y + " Eq " + x +
                          ")");
  writeReportLine(st, blanks(20) + "---");
  writeReportLine(st, formatNumber(st, r.cases, 23, 0) + blanks(4) + "Total");
  writeReportLine(st, "\r\n" + blanks(9) + "Z = " + formatNumber(st, r.z, 10, 4) + blanks(10) +
                          tailsLabel(st.options.wilcoxonTwoTailed) + " P = " +
                          formatNumber(st, r.p, 6, 4));
}

void runSignedRanks(core::ProgramState& st) {
  rankDifferences(st.data.store, sortIndicator(st));
  const SignedRanksResults r =
      computeSignedRanks(st.data.store, tailsFactor(st.options.wilcoxonTwoTailed));
  if (!data::checkComputable(st, r.z)) return;
  writeSignedRanks(st, r);
}

}  // namespace procedures
