/*
 * Runs the Wilcoxon test on differences ranked in the store. computeSignedRanks reads a store
 * already turned by rankDifferences, while runSignedRanks walks the ranks run by run through
 * rankInOrder. Both count and sum ranks per side, shifted down by the number of zero differences,
 * and both finish in finishSignedRanks.
 */
#include "procedures/signed_ranks.h"

#include <cmath>

#include "data/analysis_checks.h"
#include "data/value_store.h"
#include "numeric/ranking.h"
#include "numeric/distributions.h"
#include "procedures/rank_sort.h"
#include "procedures/rank_test_common.h"
#include "procedures/ranks_in_order.h"
#include "procedures/sort_indicator.h"
#include "report/report_writer.h"

namespace procedures {

double rankDifferences(core::ValueStore& store, const numeric::SortProgress& progress) {
  data::replaceByDifferences(store);
  return numeric::rankColumn(store, 2, progress);
}

namespace {

// The mean ranks and z from the two sides' counts and rank sums and the
// number of zero differences.
void finishSignedRanks(SignedRanksResults& r, double zeros, double tails) {
  if (r.minusCount > 0) r.minusMeanRank = r.minusRankSum / r.minusCount;
  if (r.plusCount > 0) r.plusMeanRank = r.plusRankSum / r.plusCount;
  r.ties = r48(r.cases - (r.minusCount + r.plusCount));
  // Zeros are left out of n; when every difference is 0, z and p stay blank.
  const double n = r.cases - zeros;
  if (n <= 0) return;
  // T is the rank sum of the side with fewer cases, and of the plus side when the counts are
  // equal. With n = 4 the mean is 5 and the variance 7.5, so T = 1 gives z = -1.46.
  const double t = r.minusCount < r.plusCount ? r.minusRankSum : r.plusRankSum;
  r.z = r48((t - n * (n + 1) / 4) / std::sqrt(n * (n + 1) * (2 * n + 1) / 24));
  r.p = tails * numeric::normalUpperTail(std::fabs(r.z));
}

}  // namespace

SignedRanksResults computeSignedRanks(const core::ValueStore& ranked, double tails) {
  SignedRanksResults r;
  r.cases = ranked.pairCount();
  // Zero differences sort first, so rank - zeros is the rank among the others.
  double zeros = 0;
  for (const core::ValueEntry& e : ranked.entries) {
    // A zero difference goes to neither side; finishSignedRanks counts it among the ties.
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
  finishSignedRanks(r, zeros, tails);
  return r;
}

void writeSignedRanks(core::ProgramState& st, const SignedRanksResults& r) {
  using namespace report;
  const std::string& x = pairXName(st);
  const std::string& y = pairYName(st);
  writeReportLine(st, "\r\n" + codedBlanks(5) + "Mean Rank" + codedBlanks(4) + "Cases\r\n");
  writeReportLine(st, formatNumber(st, r.minusMeanRank, 14, 2) + formatNumber(st, r.minusCount, 9, 0) +
                          "  - Ranks (" + y + " Lt " + x + ")");
  writeReportLine(st, formatNumber(st, r.plusMeanRank, 14, 2) + formatNumber(st, r.plusCount, 9, 0) +
                          "  + Ranks (" + y + " Gt " + x + ")");
  writeReportLine(
      st, formatNumber(st, r.ties, 23, 0) + codedBlanks(4) + "Ties  (" + y + " Eq " + x + ")");
  writeReportLine(st, codedBlanks(20) + "---");
  writeReportLine(st, formatNumber(st, r.cases, 23, 0) + codedBlanks(4) + "Total");
  writeReportLine(st, "\r\n" + codedBlanks(9) + "Z = " + formatNumber(st, r.z, 10, 4) +
                          codedBlanks(10) + tailsLabel(st.options.wilcoxonTwoTailed) +
                          " P = " + formatNumber(st, r.p, 6, 4));
}

void runSignedRanks(core::ProgramState& st) {
  auto& store = st.data.store;
  // Only an in-memory store is replaced by differences and sorted here.
  if (!store.onDisk()) {
    data::replaceByDifferences(store);
    sortByYForRanks(st);
  }
  SignedRanksResults r;
  // Zero differences come first, as the whole first run: later ranks count
  // among the others.
  double zeros = 0, zerosInRun = 0, minus = 0, plus = 0, tieSum = 0;
  const bool read = rankInOrder(
      st, [](double) { return true; },
      [&](const core::ValueEntry& e) {
        r.cases += 1;
        (e.first == 0 ? zerosInRun : e.first > 0 ? minus : plus) += 1;
      },
      [&](double rank) {
        // The first run ends with zerosInRun holding every zero. Folding it into zeros before the
        // shift makes each later run's rank count among the nonzero differences only.
        zeros += zerosInRun;
        zerosInRun = 0;
        addRanks(r.minusCount, r.minusRankSum, minus, rank - zeros);
        addRanks(r.plusCount, r.plusRankSum, plus, rank - zeros);
      },
      tieSum);
  // An unfinished read reports why and prints no table.
  if (!read) {
    data::writeAbortReason(st);
    return;
  }
  finishSignedRanks(r, zeros, tailsFactor(st.options.wilcoxonTwoTailed));
  // z goes through checkComputable before anything is written.
  if (!data::checkComputable(st, r.z)) return;
  writeSignedRanks(st, r);
}

}  // namespace procedures
