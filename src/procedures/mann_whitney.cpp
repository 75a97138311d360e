/*
 * Computes Mann-Whitney U, Wilcoxon W and the normal approximations with and without the tie
 * correction, and replaces p by an exact permutation tail when counting is affordable.
 * computeMannWhitney works on a store already ranked by rankTwoGroups. runMannWhitney streams the
 * sorted store through rankInOrder twice: once for the rank sums, and once more in
 * exactTailInOrder, which builds every case's doubled mid-rank under a memory charge that it
 * releases afterwards. Both routes share finishMannWhitney, then pass through takeExactTail.
 */
#include "procedures/mann_whitney.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "data/analysis_checks.h"
#include "data/memory.h"
#include "numeric/ranking.h"
#include "numeric/distributions.h"
#include "numeric/rank_sum_distribution.h"
#include "procedures/rank_sort.h"
#include "procedures/rank_test_common.h"
#include "procedures/ranks_in_order.h"
#include "procedures/sort_indicator.h"
#include "report/report_writer.h"

namespace procedures {

double rankTwoGroups(core::ValueStore& store, int16_t g1, int16_t g2,
                     const numeric::SortProgress& progress) {
  numeric::keepTwoCodes(store, g1, g2);
  return numeric::rankColumn(store, 2, progress);
}

namespace {

// The exact one-tailed probability of the smaller group's rank sum from
// twice the mid-ranks of every case (whole numbers) and twice that sum, or a
// negative number when counting would take too long.
double exactTail(std::vector<int64_t> doubled, int64_t doubledSum, int32_t smallerSize) {
  // Mid-ranks of ties are whole or half numbers: without halves the ranks
  // themselves are counted.
  const bool halves = std::any_of(doubled.begin(), doubled.end(), [](int64_t d) { return d % 2 != 0; });
  if (!halves) {
    for (int64_t& d : doubled) d /= 2;
    doubledSum /= 2;
  }
  // rankSumTail is given the doubled sum, the smaller group's size and every case's value.
  return numeric::rankSumTail(doubledSum, smallerSize, std::move(doubled));
}

// The exact tail from a store whose y values are ranks.
double exactTail(const core::ValueStore& ranked, int16_t g1, int16_t g2, const MannWhitneyResults& r) {
  // The smaller group is g1 when the sizes are equal; its rank sum is the one counted.
  const int16_t smaller = r.n1 <= r.n2 ? g1 : g2;
  std::vector<int64_t> doubled;
  int64_t sum = 0;
  for (const core::ValueEntry& e : ranked.entries) {
    if (e.first != g1 && e.first != g2) continue;
    // Doubling before rounding turns half mid-ranks into exact integers.
    const int64_t d = std::llround(2 * e.second);
    doubled.push_back(d);
    if (e.first == smaller) sum += d;
  }
  return exactTail(std::move(doubled), sum, int32_t(std::min(r.n1, r.n2)));
}

// U, W and the normal approximations from the groups' sizes and rank sums.
void finishMannWhitney(MannWhitneyResults& r, double tieSum, double tails) {
  r.cases = r.n1 + r.n2;
  const double n1 = r.n1, n2 = r.n2, n1n2 = n1 * n2;
  if (n1n2 == 0) return;
  r.meanRank1 = r.rankSum1 / n1;
  r.meanRank2 = r.rankSum2 / n2;
  // U1 = n1*n2 + n1(n1+1)/2 - R1. Example: n1 = n2 = 2 with R1 = 3 (ranks 1 and 2) gives U1 = 4 +
  // 3 - 3 = 4 and U2 = 4 + 3 - 7 = 0, so u = 0.
  const double u1 = n1n2 + (n1 + 1) * n1 / 2 - r.rankSum1;
  const double u2 = n1n2 + (n2 + 1) * n2 / 2 - r.rankSum2;
  r.u = r48(u1 < u2 ? u1 : u2);
  r.w = r48(std::min(r.rankSum1, r.rankSum2));
  const double n = r.cases;
  // This z uses the variance without ties, n1*n2*(N+1)/12.
  r.z = r48((r.u - n1n2 / 2) / std::sqrt(n1n2 * (n + 1) / 12));
  r.p = tails * numeric::normalUpperTail(std::fabs(r.z));
  // The rounded difference decides the zero case, so zCorrected is exactly 0 whenever U sits at
  // its mean.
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
}

void takeExactTail(MannWhitneyResults& r, double tail, double tails) {
  // A negative tail marks counting as skipped; p then keeps the normal approximation and exact
  // stays false.
  r.exact = tail >= 0;
  // Doubling for two tails can pass 1, so p is capped there.
  if (r.exact) r.p = std::min(tails * tail, 1.0);
}

// The exact tail of the groups' rank sums in a second pass over the store in
// order, where counting is affordable and twice the ranks of every case fit
// the budget; tail is negative otherwise. False when the store could not be
// read back.
bool exactTailInOrder(core::ProgramState& st, int16_t g1, int16_t g2, const MannWhitneyResults& r,
                      double& tail) {
  tail = -1;
  const int32_t m = int32_t(std::min(r.n1, r.n2));
  const int32_t n = int32_t(r.n1 + r.n2);
  // Work that is too large is not a read failure: true is returned and tail stays -1.
  if (numeric::rankSumWork(0, n, m) > numeric::rankSumWorkLimit) return true;
  const size_t bytes = size_t(n) * sizeof(int64_t);
  // If the memory cannot be charged, the exact tail is skipped in the same way.
  if (!data::chargeMemory(st, bytes)) return true;
  const int16_t smaller = r.n1 <= r.n2 ? g1 : g2;
  std::vector<int64_t> doubled;
  doubled.reserve(size_t(n));
  int64_t sum = 0, inRun = 0, smallerInRun = 0;
  double tieSum = 0;
  const bool read = rankInOrder(
      st, [&](double x) { return x == g1 || x == g2; },
      [&](const core::ValueEntry& e) {
        ++inRun;
        if (e.first == smaller) ++smallerInRun;
      },
      [&](double rank) {
        const int64_t d = std::llround(2 * rank);
        // Every case of the run is given the run's doubled mid-rank, in sorted order.
        doubled.insert(doubled.end(), size_t(inRun), d);
        // Only the smaller group's cases in the run add to its sum.
        sum += d * smallerInRun;
        inRun = smallerInRun = 0;
      },
      tieSum);
  if (read) tail = exactTail(std::move(doubled), sum, m);
  // The charge is released whether or not the read succeeded, clamped so that used cannot drop
  // below zero.
  st.memory.used -= std::min(st.memory.used, bytes);
  return read;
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
  finishMannWhitney(r, tieSum, tails);
  // The exact tail is counted only when U exists, that is, when both groups have cases.
  if (exact && r.u != core::blankValue) takeExactTail(r, exactTail(ranked, g1, g2, r), tails);
  return r;
}

void writeMannWhitney(core::ProgramState& st, const MannWhitneyResults& r) {
  using namespace report;
  const auto& o = st.options;
  const std::string x = pairXName(st);
  writeReportLine(st, "\r\n" + codedBlanks(5) + "Mean Rank" + codedBlanks(4) + "Cases\r\n");
  writeReportLine(st, formatNumber(st, r.meanRank1, 14, 2) + formatNumber(st, r.n1, 9, 0) +
                          "  " + x + " = " + formatNumberLeft(st, o.mwGroup1, 12, 2));
  writeReportLine(st, formatNumber(st, r.meanRank2, 14, 2) + formatNumber(st, r.n2, 9, 0) +
                          "  " + x + " = " + formatNumberLeft(st, o.mwGroup2, 12, 2));
  writeReportLine(st, codedBlanks(20) + "---");
  writeReportLine(st, formatNumber(st, r.cases, 23, 0) + "  Total");
  writeReportLine(st, "\r\n" + codedBlanks(34) + "EXACT" + codedBlanks(11) + "Corrected for ties");
  const std::string tails = tailsLabel(o.mwTwoTailed);
  writeReportLine(st, codedBlanks(11) + "U" + codedBlanks(13) + "W" + codedBlanks(6) + tails +
                          " P" + codedBlanks(9) + "Z" + codedBlanks(6) + tails + " P");
  writeReportLine(st, formatNumber(st, r.u, 14, 1) + formatNumber(st, r.w, 14, 1) +
                          formatNumber(st, r.p, 12, 4) + formatNumber(st, r.zCorrected, 14, 4) +
                          formatNumber(st, r.pCorrected, 12, 4));
  // This note says the EXACT column holds the normal approximation.
  if (!r.exact)
    writeReportLine(st, "\r\n  Too many cases to count: the EXACT P is the normal approximation");
}

core::GroupKeep mannWhitneyGroups(const core::OptionSet& o) {
  return {core::GroupKeep::TwoCodes, double(o.mwGroup1), double(o.mwGroup2)};
}

void runMannWhitney(core::ProgramState& st) {
  const auto& o = st.options;
  const int16_t g1 = o.mwGroup1, g2 = o.mwGroup2;
  const core::GroupKeep groups = mannWhitneyGroups(o);
  const double tails = tailsFactor(o.mwTwoTailed);
  sortByYForRanks(st);
  MannWhitneyResults r;
  double pending1 = 0, pending2 = 0, tieSum = 0;
  const bool read = rankInOrder(
      st, [&](double x) { return groups.keeps(x); },
      [&](const core::ValueEntry& e) { (e.first == g1 ? pending1 : pending2) += 1; },
      [&](double rank) {
        addRanks(r.n1, r.rankSum1, pending1, rank);
        addRanks(r.n2, r.rankSum2, pending2, rank);
      },
      tieSum);
  if (!read) {
    data::writeAbortReason(st);
    return;
  }
  finishMannWhitney(r, tieSum, tails);
  if (r.u != core::blankValue) {
    double tail = -1;
    // False means the store could not be read back; the report stops there.
    if (!exactTailInOrder(st, g1, g2, r, tail)) {
      data::writeAbortReason(st);
      return;
    }
    takeExactTail(r, tail, tails);
  }
  // checkComputable decides whether the results are printed.
  if (!data::checkComputable(st, r.u)) return;
  writeMannWhitney(st, r);
}

}  // namespace procedures
