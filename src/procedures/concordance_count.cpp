#include "procedures/concordance_count.h"

#include <algorithm>
#include <cstdint>

namespace procedures {

int64_t sortCountingInversions(std::span<double> v, std::span<double> buffer) {
  const size_t n = v.size();
  int64_t inversions = 0;
  double* from = v.data();
  double* to = buffer.data();
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, k = lo;
      // Without branches: which side goes next is as good as random.
      while (i < mid && j < hi) {
        const bool rightFirst = from[j] < from[i];
        // every left value still waiting is greater than the right one
        inversions += int64_t(mid - i) & -int64_t(rightFirst);
        to[k++] = from[rightFirst ? j : i];
        j += rightFirst;
        i += !rightFirst;
      }
      while (i < mid) to[k++] = from[i++];
      while (j < hi) to[k++] = from[j++];
    }
    std::swap(from, to);
  }
  if (from != v.data()) std::copy(from, from + n, v.data());
  return inversions;
}

numeric::ConcordanceCounts countConcordantPairs(std::span<const core::ValueEntry> pairs,
                                                ConcordanceWork& work) {
  numeric::ConcordanceCounts c;
  const size_t n = pairs.size();
  if (n == 0) return c;
  work.pairs.assign(pairs.begin(), pairs.end());
  auto& p = work.pairs;
  std::sort(p.begin(), p.end(), [](const core::ValueEntry& a, const core::ValueEntry& b) {
    return a.first < b.first || (a.first == b.first && a.second < b.second);
  });

  // Ties in x and joint ties in (x, y), from runs of the sorted pairs.
  int64_t jointTiePairs = 0;
  int32_t distinctX = 0, distinctY = 0;
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && p[j].first == p[i].first) ++j;
    c.rowTiePairs += tiePairs(int64_t(j - i));
    c.rowTieTriples += tieTriples(int64_t(j - i));
    ++distinctX;
    for (size_t k = i; k < j;) {
      size_t l = k + 1;
      while (l < j && p[l].second == p[k].second) ++l;
      jointTiePairs += tiePairs(int64_t(l - k));
      k = l;
    }
    i = j;
  }

  // With x ascending and y ascending inside equal x, a y inversion is exactly a
  // pair that is discordant.
  if (work.room < n) {
    work.ys.reset();
    work.ys = std::make_unique_for_overwrite<double[]>(2 * n);
    work.room = n;
  }
  const std::span<double> ys(work.ys.get(), n);
  for (size_t i = 0; i < n; ++i) ys[i] = p[i].second;
  c.discordantPairs = sortCountingInversions(ys, {work.ys.get() + work.room, n});

  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && ys[j] == ys[i]) ++j;
    c.columnTiePairs += tiePairs(int64_t(j - i));
    c.columnTieTriples += tieTriples(int64_t(j - i));
    ++distinctY;
    i = j;
  }

  const int64_t untied = tiePairs(int64_t(n)) - c.rowTiePairs - c.columnTiePairs + jointTiePairs;
  c.concordantPairs = untied - c.discordantPairs;
  c.smallerDimension = std::min(distinctX, distinctY);
  return c;
}

}  // namespace procedures
