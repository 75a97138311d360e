#include "numeric/ranking.h"

#include "numeric/real48.h"

namespace numeric {

void rankColumn(core::ProgramState& st, SortState& ss, int column) {
  ss.tieCorrection = 0;
  sortValueStore(st, ss, column);
  auto& store = st.data.store;
  const int32_t n = store.pairCount();
  auto value = [&](int32_t i) -> double& {
    return column == 1 ? store.at(i).first : store.at(i).second;
  };
  int32_t p = 1;
  while (p <= n) {
    int32_t q = 1;
    while (p + q <= n && value(p + q) == value(p)) ++q;
    const double tied = q;
    ss.tieCorrection = roundReal48(ss.tieCorrection + tied * tied * tied - tied);
    const double rank = p + (q - 1) / 2.0;
    for (int32_t i = p; i < p + q; ++i) value(i) = rank;
    p += q;
  }
}

}  // namespace numeric
