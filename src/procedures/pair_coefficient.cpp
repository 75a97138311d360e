#include "procedures/pair_coefficient.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "procedures/pearson.h"

namespace procedures {

namespace {

double& valueIn(core::ValueEntry& e, int column) { return column == 1 ? e.first : e.second; }

// The store's pairs counted from their table, or, when a variable has too many
// values for the table, from the pairs themselves.
numeric::ConcordanceCounts countPairs(const core::ValueStore& store, PairCoefficientWork& work) {
  buildCrosstab(work.table, store, false, true);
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
  if (s == 0) return p + q > 0 ? 0.0 : core::blankValue;
  const double nn = n;
  const double px = nn * (nn - 1) - 2 * double(c.rowTiePairs);
  const double py = nn * (nn - 1) - 2 * double(c.columnTiePairs);
  const double m = c.smallerDimension;
  switch (code) {
    case KendallTauA: return 2 * s / (nn * (nn - 1));
    case KendallTauB: return 2 * s / (std::sqrt(px) * std::sqrt(py));
    case KendallTauC: return 2 * m * s / (nn * nn * (m - 1));
    case SomersDSymmetric: return s / ((px + py) / 4);
    case SomersDXDependent: return s / (py / 2);
    case SomersDYDependent: return s / (px / 2);
    case Gamma: return s / (p + q);
    default: return core::blankValue;
  }
}

double pearsonOfStore(const core::ValueStore& store) { return pearsonR(pairSums(store)); }

void rankStoreColumn(core::ValueStore& store, int column) {
  auto& v = store.entries;
  std::sort(v.begin(), v.end(), [column](const core::ValueEntry& a, const core::ValueEntry& b) {
    return (column == 1 ? a.first < b.first : a.second < b.second);
  });
  for (size_t p = 0; p < v.size();) {
    size_t q = p + 1;
    while (q < v.size() && valueIn(v[q], column) == valueIn(v[p], column)) ++q;
    const double rank = double(p + 1) + double(q - p - 1) / 2;
    for (size_t i = p; i < q; ++i) valueIn(v[i], column) = rank;
    p = q;
  }
  store.sortedBy = uint8_t(column);
}

double pairCoefficient(int code, core::ValueStore& store, numeric::ConcordanceCounts& counts,
                       PairCoefficientWork& work) {
  if (code == Spearman) {
    rankStoreColumn(store, 1);
    rankStoreColumn(store, 2);
    return pearsonOfStore(store);
  }
  if (code == Pearson) return pearsonOfStore(store);
  counts = countPairs(store, work);
  return concordanceCoefficient(code, counts, store.pairCount());
}

double pairCoefficient(int code, core::ValueStore& store, numeric::ConcordanceCounts& counts) {
  PairCoefficientWork work;
  return pairCoefficient(code, store, counts, work);
}

}  // namespace procedures
