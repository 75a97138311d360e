#include "numeric/ranking.h"

#include "numeric/real48.h"

namespace numeric {

double rankColumn(core::ValueStore& store, int column, const SortProgress& progress) {
  sortValueStore(store, column, progress);
  const int32_t n = store.pairCount();
  auto value = [&](int32_t i) -> double& {
    return column == 1 ? store.at(i).first : store.at(i).second;
  };
  double tieSum = 0;
  int32_t p = 1;
  while (p <= n) {
    int32_t q = 1;
    while (p + q <= n && value(p + q) == value(p)) ++q;
    const double tied = q;
    tieSum = roundReal48(tieSum + tied * tied * tied - tied);
    const double rank = p + (q - 1) / 2.0;
    for (int32_t i = p; i < p + q; ++i) value(i) = rank;
    p += q;
  }
  return tieSum;
}

}  // namespace numeric
