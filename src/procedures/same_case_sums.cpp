#include "procedures/same_case_sums.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace procedures {

namespace {

int32_t variableLane(SameCaseSums& s, int32_t at) {
  const auto found = std::find(s.laneAt.begin(), s.laneAt.end(), at);
  if (found != s.laneAt.end()) return int32_t(found - s.laneAt.begin());
  const size_t lane = s.laneAt.size();
  s.laneAt.push_back(at);
  // The spare lane of a new pack reads the value of its first lane.
  if (lane % 2 == 0) s.packs.push_back({.at = {at, at}});
  s.packs.back().at[lane % 2] = at;
  s.before.resize(2 * s.packs.size());
  s.after.resize(2 * s.packs.size());
  return int32_t(lane);
}

}  // namespace

size_t addSameCasePair(SameCaseSums& s, int32_t xAt, int32_t yAt) {
  s.pairs.push_back({variableLane(s, xAt), variableLane(s, yAt)});
  s.spXY.push_back(0);
  return s.pairs.size() - 1;
}

namespace {

// A case's values into pack p's sums, the pack's two deviations before and
// after its mean moved into lanes 2p and 2p + 1 of before and after.
[[gnu::always_inline]] inline void addToPack(VariableSumsPack& v, const double* values,
                                             DoublePack n, size_t p, double* before,
                                             double* after) {
  const DoublePack x = {values[v.at[0]], values[v.at[1]]};
  v.varies |= x != v.origin;
  const Deviations<DoublePack> d = moveMean(x - v.origin, n, v.mean);
  v.ss += d.before * d.after;
  std::memcpy(&before[2 * p], &d.before, sizeof d.before);
  std::memcpy(&after[2 * p], &d.after, sizeof d.after);
}

// addDeviations' cross-product: x's deviation before its mean moved, y's after.
[[gnu::always_inline]] inline void addCrossProducts(SameCaseSums& s, const double* before,
                                                    const double* after) {
  for (size_t q = 0; q < s.pairs.size(); ++q)
    s.spXY[q] += before[size_t(s.pairs[q].x)] * after[size_t(s.pairs[q].y)];
}

// Pairs q .. q + 3's cross-products over `count` cases whose deviations are
// in before and after: two packs of two sums, each sum in a register through
// the cases, in case order as addCrossProducts adds them.
template <size_t W>
[[gnu::always_inline]] inline void addRunCrossProducts4(SameCaseSums& s, size_t q,
                                                         const std::array<double, W>* before,
                                                         const std::array<double, W>* after,
                                                         size_t count) {
  const SameCaseSums::Pair* p = &s.pairs[q];
  const size_t x0 = size_t(p[0].x), x1 = size_t(p[1].x), x2 = size_t(p[2].x), x3 = size_t(p[3].x);
  const size_t y0 = size_t(p[0].y), y1 = size_t(p[1].y), y2 = size_t(p[2].y), y3 = size_t(p[3].y);
  DoublePack low = {s.spXY[q], s.spXY[q + 1]}, high = {s.spXY[q + 2], s.spXY[q + 3]};
  for (size_t c = 0; c < count; ++c) {
    const std::array<double, W>&b = before[c], &a = after[c];
    low += DoublePack{b[x0], b[x1]} * DoublePack{a[y0], a[y1]};
    high += DoublePack{b[x2], b[x3]} * DoublePack{a[y2], a[y3]};
  }
  s.spXY[q] = low[0];
  s.spXY[q + 1] = low[1];
  s.spXY[q + 2] = high[0];
  s.spXY[q + 3] = high[1];
}

// One pair's cross-product so.
template <size_t W>
[[gnu::always_inline]] inline void addRunCrossProducts1(SameCaseSums& s, size_t q,
                                                         const std::array<double, W>* before,
                                                         const std::array<double, W>* after,
                                                         size_t count) {
  const size_t x = size_t(s.pairs[q].x), y = size_t(s.pairs[q].y);
  double sum = s.spXY[q];
  for (size_t c = 0; c < count; ++c) sum += before[c][x] * after[c][y];
  s.spXY[q] = sum;
}

// addSameCase over many cases for P packs held in locals, the cases one after
// another and each case's packs side by side, as addSameCase takes them. The
// deviations of a run of cases come first, then each pair's cross-products
// over the run: a sum kept in memory from case to case would wait on its
// store and load at every case.
template <size_t P>
void addCasesOfPacks(SameCaseSums& s, const double* values, size_t stride, size_t count) {
  constexpr size_t run = 64;
  std::array<VariableSumsPack, P> v;
  for (size_t p = 0; p < P; ++p) v[p] = s.packs[p];
  std::array<std::array<double, 2 * P>, run> before, after;
  double n = s.count;
  const size_t pairs = s.pairs.size();
  for (size_t first = 0; first < count; first += run) {
    const size_t cases = std::min(run, count - first);
    for (size_t c = 0; c < cases; ++c) {
      n += 1;
      for (size_t p = 0; p < P; ++p)
        addToPack(v[p], values + (first + c) * stride, DoublePack{n, n}, p, before[c].data(),
                  after[c].data());
    }
    size_t q = 0;
    for (; q + 4 <= pairs; q += 4) addRunCrossProducts4(s, q, before.data(), after.data(), cases);
    for (; q < pairs; ++q) addRunCrossProducts1(s, q, before.data(), after.data(), cases);
  }
  for (size_t p = 0; p < P; ++p) s.packs[p] = v[p];
  s.count = n;
}

}  // namespace

void addSameCase(SameCaseSums& s, const double* values) {
  const double n = ++s.count;
  if (n == 1)
    for (VariableSumsPack& v : s.packs) v.origin = DoublePack{values[v.at[0]], values[v.at[1]]};
  for (size_t p = 0; p < s.packs.size(); ++p)
    addToPack(s.packs[p], values, DoublePack{n, n}, p, s.before.data(), s.after.data());
  addCrossProducts(s, s.before.data(), s.after.data());
}

void addSameCases(SameCaseSums& s, const double* values, size_t stride, size_t count) {
  if (count > 0 && s.count == 0) {  // the first case sets the origins
    addSameCase(s, values);
    values += stride;
    --count;
  }
  switch (s.packs.size()) {
    case 1: return addCasesOfPacks<1>(s, values, stride, count);
    case 2: return addCasesOfPacks<2>(s, values, stride, count);
    case 3: return addCasesOfPacks<3>(s, values, stride, count);
    case 4: return addCasesOfPacks<4>(s, values, stride, count);
    default:
      for (size_t c = 0; c < count; ++c) addSameCase(s, values + c * stride);
  }
}

PairSums sameCasePairSums(const SameCaseSums& s, size_t pair) {
  const int32_t x = s.pairs[pair].x, y = s.pairs[pair].y;
  const VariableSumsPack &px = s.packs[size_t(x / 2)], &py = s.packs[size_t(y / 2)];
  PairSums sums;
  sums.count = int32_t(s.count);
  sums.originX = px.origin[x % 2];
  sums.originY = py.origin[y % 2];
  sums.meanX = px.mean[x % 2];
  sums.meanY = py.mean[y % 2];
  sums.ssX = px.ss[x % 2];
  sums.ssY = py.ss[y % 2];
  sums.spXY = s.spXY[pair];
  sums.xVaries = px.varies[x % 2] != 0;
  sums.yVaries = py.varies[y % 2] != 0;
  return sums;
}

}  // namespace procedures
