/*
 * Computes Kruskal-Wallis H over the pairs whose X lies in a code range, with and without the
 * correction for ties. There are two routes. rankRange and computeKruskalWallis work on a store
 * held in memory whose y values are already ranks. runKolmogorovSmirnov's sibling runKruskalWallis
 * sorts by y and streams through rankInOrder instead: it counts each group's cases in the current
 * run of ties, then adds the run's rank when the run ends. Both routes end in finishKruskalWallis,
 * which puts the groups in print order and derives H, its corrected form and their chi-square
 * probabilities.
 */
#include "procedures/kruskal_wallis.h"

#include <cmath>
#include <vector>

#include "data/analysis_checks.h"
#include "numeric/ranking.h"
#include "numeric/distributions.h"
#include "procedures/rank_sort.h"
#include "procedures/rank_test_common.h"
#include "procedures/ranks_in_order.h"
#include "procedures/sort_indicator.h"
#include "report/report_writer.h"

namespace procedures {

double rankRange(core::ValueStore& store, int16_t lo, int16_t hi,
                 const numeric::SortProgress& progress) {
  // The filter comes first so that the ranks and the tie sum cover only the kept pairs.
  numeric::keepRange(store, lo, hi);
  return numeric::rankColumn(store, 2, progress);
}

namespace {

// H and its probabilities from the groups' sizes and rank sums.
void finishKruskalWallis(KruskalWallisResults& r, double tieSum) {
  GroupTable& t = r.table;
  sortGroups(t.groups, &GroupTally::code);
  // Mean ranks have to exist before the groups can be sorted by them into print order.
  for (GroupTally& g : t.groups) g.meanRank = g.rankSum / g.n;
  sortGroups(t.groups, &GroupTally::meanRank);
  // With one group, or too many values, H and the probabilities stay blank, but the groups keep
  // their mean ranks for the report and the checks.
  if (r.groupCount() <= 1 || t.tooManyValues) return;
  const double n = r.cases;
  double sum = 0;
  for (const GroupTally& g : t.groups) sum += g.rankSum * g.rankSum / g.n;
  // H = 12/(N(N+1)) * sum(R^2/n) - 3(N+1). Example: groups with ranks {1,2} and {3,4} give N = 4
  // and sum = 9/2 + 49/2 = 29, so H = 0.6*29 - 15 = 2.4.
  double h = 12 / (n * (n + 1)) * sum - 3 * (n + 1);
  // Equal mean ranks give 0 up to rounding; H is never negative.
  if (h < 1e-12 * 3 * (n + 1)) h = 0;
  r.h = r48(h);
  const int df = r.groupCount() - 1;
  r.p = numeric::chiSquareUpperTail(r48(r.h), df);
  // The divisor is N^3 - N; a tie sum equal to it makes the correction 0.
  const double correction = 1 - tieSum / (n * n * n - n);
  // A zero H stays zero without dividing, even when the correction is 0.
  if (r.h == 0) r.hCorrected = r.h;
  else if (correction > 0) r.hCorrected = r.h / correction;
  if (r.hCorrected != core::blankValue)
    r.pCorrected = numeric::chiSquareUpperTail(r48(r.hCorrected), df);
}

}  // namespace

KruskalWallisResults computeKruskalWallis(const core::ValueStore& ranked, double tieSum) {
  KruskalWallisResults r;
  for (const core::ValueEntry& e : ranked.entries) {
    GroupTally* g = r.table.find(e.first);
    // Pairs for which the table gives no group are left out of N.
    if (g == nullptr) continue;
    g->n += 1;
    g->rankSum += e.second;
    r.cases += 1;
  }
  finishKruskalWallis(r, tieSum);
  return r;
}

void writeKruskalWallis(core::ProgramState& st, const KruskalWallisResults& r) {
  using namespace report;
  const std::string& x = pairXName(st);
  writeReportLine(st, "\r\n" + codedBlanks(5) + "Mean Rank" + codedBlanks(4) + "Cases\r\n");
  for (const GroupTally& g : r.table.groups)
    writeReportLine(st, formatNumber(st, g.meanRank, 14, 2) + formatNumber(st, g.n, 9, 0) +
                            "  " + x + " = " + formatNumber(st, g.code, 5, 2));
  writeReportLine(st, codedBlanks(20) + "---");
  writeReportLine(st, formatNumber(st, r.cases, 23, 0) + codedBlanks(4) + "Total\r\n");
  writeReportLine(st, codedBlanks(49) + "Corrected for Ties");
  writeReportLine(st, codedBlanks(9) + "CASES" + codedBlanks(4) + "Chi-Square  Significance" +
                          codedBlanks(4) + "Chi-Square  Significance");
  writeReportLine(st, formatNumber(st, r.cases, 14, 0) + formatNumber(st, r.h, 14, 4) +
                          formatNumber(st, r.p, 14, 4) + formatNumber(st, r.hCorrected, 14, 4) +
                          formatNumber(st, r.pCorrected, 14, 4));
}

core::GroupKeep kruskalWallisGroups(const core::OptionSet& o) {
  return {core::GroupKeep::Range, double(o.kwRangeLow), double(o.kwRangeHigh)};
}

void runKruskalWallis(core::ProgramState& st) {
  const auto& o = st.options;
  const core::GroupKeep compared = kruskalWallisGroups(o);
  sortByYForRanks(st);
  KruskalWallisResults r;
  auto& groups = r.table.groups;
  // pending is indexed by a group's position in the table; touched lists the positions that
  // received cases in the current run, so the run-end callback visits only those groups.
  std::vector<double> pending;  // cases of the run under way, by group
  std::vector<size_t> touched;  // the groups the run has met
  double tieSum = 0;
  const bool read = rankInOrder(
      st, [&](double x) { return compared.keeps(x); },
      [&](const core::ValueEntry& e) {
        const GroupTally* g = r.table.find(e.first);
        if (g == nullptr) return;
        // The position comes from pointer arithmetic on the vector's storage, which relies on find
        // returning a pointer into groups.
        const size_t i = size_t(g - groups.data());
        // pending is widened whenever the table holds more groups than pending has slots.
        if (pending.size() < groups.size()) pending.resize(groups.size(), 0);
        // A zero count means this is the group's first case in the run, so the group is recorded
        // only once per run.
        if (pending[i] == 0) touched.push_back(i);
        pending[i] += 1;
        r.cases += 1;
      },
      [&](double rank) {
        for (size_t i : touched) addRanks(groups[i].n, groups[i].rankSum, pending[i], rank);
        touched.clear();
      },
      tieSum);
  // The store could not be read back; the reason is printed and nothing else is.
  if (!read) {
    data::writeAbortReason(st);
    return;
  }
  finishKruskalWallis(r, tieSum);
  // checkGroups decides whether the report is printed at all.
  if (!data::checkGroups(st, r.groupCount(), r.table.tooManyValues, r.h)) return;
  writeKruskalWallis(st, r);
}

}  // namespace procedures
