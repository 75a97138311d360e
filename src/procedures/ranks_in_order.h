// Mean ranks of the y values of the value store handed out in ascending order,
// without rewriting the store: a store sorted in memory and one merged from
// its runs on disk are ranked alike.
#pragma once
#include <cstdint>

#include "core/program_state.h"
#include "data/sorted_runs.h"
#include "numeric/real48.h"

namespace procedures {

// Visits the entries whose x `keep(x)` admits in ascending order of y:
// entry(e) for each entry of a run of tied y values, then endRun(rank) with
// the run's mean rank. tieSum is the sum of t^3 - t over the runs, summed in
// six-byte reals as the ranking of a column sums it. A store in memory must be
// sorted by y. False when the runs could not be read back (abort flag set).
template <class Keep, class Entry, class EndRun>
bool rankInOrder(core::ProgramState& st, Keep&& keep, Entry&& entry, EndRun&& endRun,
                 double& tieSum) {
  tieSum = 0;
  int64_t p = 1, q = 0;
  double value = 0;
  auto closeRun = [&] {
    if (q == 0) return;
    const double tied = double(q);
    tieSum = numeric::roundReal48(tieSum + tied * tied * tied - tied);
    endRun(double(p) + double(q - 1) / 2.0);
    p += q;
    q = 0;
  };
  const bool read = data::visitInOrder(st, 2, [&](const core::ValueEntry& e) {
    if (!keep(e.first)) return true;
    if (q > 0 && e.second != value) closeRun();
    if (q == 0) value = e.second;
    ++q;
    entry(e);
    return true;
  });
  closeRun();
  return read;
}

// Adds a run's rank to a group once for each of its `pending` cases (one at a
// time, so the sum is the one a ranked column gives) and clears pending.
inline void addRanks(double& n, double& rankSum, double& pending, double rank) {
  for (; pending > 0; pending -= 1) {
    n += 1;
    rankSum += rank;
  }
}

}  // namespace procedures
