/*
 * Computes one association coefficient, chosen by code, from the x and y values of a store.
 * Spearman's r ranks both columns of a copy held in work and then uses the Pearson routine. Codes
 * 1..7 come from concordance counts taken from a crosstab of the pairs, or straight from the pairs
 * when the table is full. work lets repeated calls reuse the table, the concordance buffers and
 * the rank copy.
 */
#include "procedures/pair_coefficient.h"

#include <cmath>
#include <span>

#include "numeric/ranking.h"

namespace procedures {

namespace {

// The store's pairs counted from their table, or, when a variable has too many
// values for the table, from the pairs themselves.
numeric::ConcordanceCounts countPairs(const core::ValueStore& store, PairCoefficientWork& work) {
  buildCrosstab(work.table, store, false, true);
  // A full table cannot hold every value, so concordance is counted from the pairs themselves.
  if (tableFull(work.table))
    return countConcordantPairs(std::span<const core::ValueEntry>(store.entries),
                                work.concordance);
  sortCrosstab(work.table);
  return countConcordance(work.table);
}

}  // namespace

double concordanceCoefficient(int code, const numeric::ConcordanceCounts& c, int32_t n) {
  const double p = double(c.concordantPairs), q = double(c.discordantPairs);
  const double s = p - q;
  // Leaving here also keeps gamma's p + q, and tau-b's zero tie terms, out of a division.
  if (s == 0) return p + q > 0 ? 0.0 : core::blankValue;
  const double nn = n;
  // n(n-1) is twice the number of pairs. With n = 4 there are 6 pairs; one row tie makes px = 12 -
  // 2 = 10, twice the 5 pairs not tied in rows.
  const double px = nn * (nn - 1) - 2 * double(c.rowTiePairs);
  const double py = nn * (nn - 1) - 2 * double(c.columnTiePairs);
  const double m = c.smallerDimension;
  switch (code) {
    // Tau-a is S over all pairs: n = 4 and S = 3 give 6/12 = 0.5.
    case KendallTauA: return 2 * s / (nn * (nn - 1));
    case KendallTauB: return 2 * s / (std::sqrt(px) * std::sqrt(py));
    case KendallTauC: return 2 * m * s / (nn * nn * (m - 1));
    // The denominator is the mean of px/2 and py/2.
    case SomersDSymmetric: return s / ((px + py) / 4);
    // X dependent divides by the pairs untied in columns, and Y dependent by those untied in rows.
    case SomersDXDependent: return s / (py / 2);
    case SomersDYDependent: return s / (px / 2);
    case Gamma: return s / (p + q);
    default: return core::blankValue;
  }
}

double pearsonOfStore(const core::ValueStore& store) {
  const size_t n = store.entries.size();
  if (n == 0) return core::blankValue;
  // Means and deviations about the first pair, so that data far from zero keep
  // their spread; a column is constant when no value differs from its first.
  const double ox = store.entries.front().first, oy = store.entries.front().second;
  double mx = 0, my = 0;
  bool xVaries = false, yVaries = false;
  for (const auto& e : store.entries) {
    mx += e.first - ox;
    my += e.second - oy;
    xVaries = xVaries || e.first != ox;
    yVaries = yVaries || e.second != oy;
  }
  if (!xVaries || !yVaries) return core::blankValue;
  mx /= double(n);
  my /= double(n);
  double sxx = 0, syy = 0, sxy = 0;
  for (const auto& e : store.entries) {
    const double dx = (e.first - ox) - mx, dy = (e.second - oy) - my;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  // !(x > 0) also rejects a NaN sum.
  if (!(sxx > 0) || !(syy > 0)) return core::blankValue;
  return sxy / std::sqrt(sxx * syy);
}

double pairCoefficient(int code, const core::ValueStore& store, numeric::ConcordanceCounts& counts,
                       PairCoefficientWork& work) {
  if (code == Spearman) {
    core::ValueStore& ranks = work.ranks;
    // The ranks go into a copy, so the caller's store and its order stay as they were.
    ranks.entries.assign(store.entries.begin(), store.entries.end());
    ranks.sortedBy = store.sortedBy;
    numeric::rankColumn(ranks, 1, {});
    numeric::rankColumn(ranks, 2, {});
    return pearsonOfStore(ranks);
  }
  if (code == Pearson) return pearsonOfStore(store);
  counts = countPairs(store, work);
  return concordanceCoefficient(code, counts, store.pairCount());
}

// This overload builds fresh work on every call; callers that repeat many calls should hold their
// own work.
double pairCoefficient(int code, const core::ValueStore& store, numeric::ConcordanceCounts& counts) {
  PairCoefficientWork work;
  return pairCoefficient(code, store, counts, work);
}

}  // namespace procedures
