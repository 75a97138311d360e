#include "procedures/mann_whitney.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "data/analysis_checks.h"
#include "numeric/ranking.h"
#include "numeric/distributions.h"
#include "numeric/rank_sum_distribution.h"
#include "procedures/rank_test_common.h"
#include "procedures/sort_indicator.h"
#include "report/report_writer.h"

namespace procedures {

double rankTwoGroups(core::ValueStore& store, int16_t g1, int16_t g2,
                     const numeric::SortProgress& progress) {
  numeric::keepTwoCodes(store, g1, g2);
  return numeric::rankColumn(store, 2, progress);
}

namespace {

// The exact one-tailed probability of the smaller group's rank sum, or a
// negative number when counting would take too long.
double exactTail(const core::ValueStore& ranked, int16_t g1, int16_t g2, const MannWhitneyResults& r) {
  const int16_t smaller = r.n1 <= r.n2 ? g1 : g2;
  bool halves = false;
  for (const core::ValueEntry& e : ranked.entries)
    if ((e.first == g1 || e.first == g2) && e.second != std::floor(e.second)) halves = true;
  // Mid-ranks of ties are whole or half numbers: twice them are whole.
  const double scale = halves ? 2 : 1;
  std::vector<int64_t> scores;
  int64_t sum = 0;
  for (const core::ValueEntry& e : ranked.entries) {
    if (e.first != g1 && e.first != g2) continue;
    const int64_t s = std::llround(scale * e.second);
    scores.push_back(s);
    if (e.first == smaller) sum += s;
  }
  return numeric::rankSumTail(sum, int32_t(std::min(r.n1, r.n2)), std::move(scores));
}

}  // namespace

MannWhitneyResults computeMannWhitney(const core::ValueStore& ranked, int16_t g1, int16_t g2,
                                      double tieSum, double tails, bool exact) {
  MannWhitneyResults r;
  for (const core::ValueEntry& e : ranked.entries) {
    if (e.first == g1) {
      r.n1 += 1;
      r.rankSum1 += e.second;
    } else if (e.first == g2) {
      r.n2 += 1;
      r.rankSum2 += e.second;
    }
  }
  r.cases = r.n1 + r.n2;
  const double n1 = r.n1, n2 = r.n2, n1n2 = n1 * n2;
  if (n1n2 == 0) return r;
  r.meanRank1 = r.rankSum1 / n1;
  r.meanRank2 = r.rankSum2 / n2;
  const double u1 = n1n2 + (n1 + 1) * n1 / 2 - r.rankSum1;
  const double u2 = n1n2 + (n2 + 1) * n2 / 2 - r.rankSum2;
  r.u = r48(u1 < u2 ? u1 : u2);
  r.w = r48(std::min(r.rankSum1, r.rankSum2));
  const double n = r.cases;
  r.z = r48((r.u - n1n2 / 2) / std::sqrt(n1n2 * (n + 1) / 12));
  r.p = tails * numeric::normalUpperTail(std::fabs(r.z));
  if (exact) {
    const double tail = exactTail(ranked, g1, g2, r);
    r.exact = tail >= 0;
    if (r.exact) r.p = std::min(tails * tail, 1.0);
  }
  const double d = r48(r.u - n1n2 / 2);
  if (d == 0) {
    r.zCorrected = 0;
  } else {
    // Every value tied leaves no variance; nothing is divided by it then.
    const double variance = n1n2 / (n * (n - 1)) * ((n * n * n - n) / 12 - tieSum / 12);
    if (variance > 0) r.zCorrected = r48(d / std::sqrt(variance));
  }
  if (r.zCorrected != core::blankValue)
    r.pCorrected = tails * numeric::normalUpperTail(std::fabs(r.zCorrected));
  return r;
}

void writeMannWhitney(core::ProgramState& st, const MannWhitneyResults& r) {
  using namespace report;
  const auto& o = st.options;
  const std::string x = pairXName(st);
  writeReportLine(st, "\r\n" + blanks(5) + "Mean Rank" + blanks(4) + "Cases\r\n");
  writeReportLine(st, formatNumber(st, r.meanRank1, 14, 2) + formatNumber(st, r.n1, 9, 0) +
                          "  " + x + " = " + formatNumberLeft(st, o.mwGroup1, 12, 2));
  writeReportLine(st, formatNumber(st, r.meanRank2, 14, 2) + formatNumber(st, r.n2, 9, 0) +
                          "  " + x + " = " + formatNumberLeft(st, o.mwGroup2, 12, 2));
  writeReportLine(st, blanks(20) + "---");
  writeReportLine(st, formatNumber(st, r.cases, 23, 0) + "  Total");
  writeReportLine(st, "\r\n" + blanks(34) + "EXACT" + blanks(11) + "Corrected for ties");
  const std::string tails = tailsLabel(o.mwTwoTailed);
  writeReportLine(st, blanks(11) + "U" + blanks(13) + "W" + blanks(6) + tails + " P" +
                          blanks(9) + "Z" + blanks(6) + tails + " P");
  writeReportLine(st, formatNumber(st, r.u, 14, 1) + formatNumber(st, r.w, 14, 1) +
                          formatNumber(st, r.p, 12, 4) + formatNumber(st, r.zCorrected, 14, 4) +
                          formatNumber(st, r.pCorrected, 12, 4));
  if (!r.exact)
    writeReportLine(st, "\r\n  Too many cases to count: the EXACT P is the normal approximation");
}

void runMannWhitney(core::ProgramState& st) {
  const auto& o = st.options;
  const double tieSum = rankTwoGroups(st.data.store, o.mwGroup1, o.mwGroup2, sortIndicator(st));
  const MannWhitneyResults r = computeMannWhitney(st.data.store, o.mwGroup1, o.mwGroup2, tieSum,
                                                  tailsFactor(o.mwTwoTailed), true);
  if (!data::checkComputable(st, r.u)) return;
  writeMannWhitney(st, r);
}

}  // namespace procedures
