/*
 * Computes Pearson's or Spearman's r of pairs kept on disk as paged entries. For Spearman, each
 * column in turn is sorted and its values replaced in place by their ranks, and column 1's ranks
 * travel with their entries when column 2 is sorted. Every entry is then summed in the resulting
 * order, and the file is closed before r is taken.
 */
#include "procedures/correlation_on_disk.h"

#include "data/paged_entries.h"
#include "numeric/ranking.h"
#include "procedures/pair_coefficient.h"
#include "procedures/pearson.h"

namespace procedures {

namespace {

// Ranks column 1 or 2 of the n entries sorted by it, as rankColumn does.
void rankColumnOf(core::ProgramState& st, data::PagedEntries& p, int64_t n, int column) {
  data::sortPagedEntries(st, p, n, column);
  numeric::rankSortedValues(
      n,
      [&](int64_t i) {
        // rankSortedValues counts positions from 1 and paged entries count from 0, hence i - 1.
        const core::ValueEntry e = data::pagedEntry(st, p, i - 1);
        return column == 1 ? e.first : e.second;
      },
      [&](int64_t i, double rank) {
        core::ValueEntry e = data::pagedEntry(st, p, i - 1);
        (column == 1 ? e.first : e.second) = rank;
        data::setPagedEntry(st, p, i - 1, e);
      });
}

}  // namespace

bool correlationOnDisk(core::ProgramState& st, int code, double& r) {
  data::PagedEntries p;
  if (!data::openPagedEntries(st, p)) return false;
  const int64_t n = p.count;
  if (code == Spearman) {
    rankColumnOf(st, p, n, 1);
    rankColumnOf(st, p, n, 2);
  }
  PairSums sums;
  for (int64_t i = 0; i < n && !st.abortFlag; ++i) {
    const core::ValueEntry e = data::pagedEntry(st, p, i);
    addPair(sums, e.first, e.second);
  }
  data::closePagedEntries(st, p);
  r = pearsonR(sums);
  // r is set even when false is returned. Escape stops the summing early, so the sums may then
  // cover only part of the entries.
  return !p.failed && !st.abortFlag;
}

}  // namespace procedures
