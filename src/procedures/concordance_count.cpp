#include "procedures/concordance_count.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <utility>

#include "data/case_lines.h"

namespace procedures {

namespace {

// Merges from[lo, mid) and from[mid, hi) into to[lo, hi) and returns the
// pairs of a left value greater than a right one. Without branches: which
// side goes next is as good as random.
int64_t mergeCountingInversions(const double* from, double* to, size_t lo, size_t mid,
                                size_t hi) {
  int64_t inversions = 0;
  size_t i = lo, j = mid, k = lo;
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
  return inversions;
}

// sortCountingInversions on the calling thread: bottom-up, so no recursion.
int64_t sortHereCountingInversions(std::span<double> v, std::span<double> buffer) {
  const size_t n = v.size();
  int64_t inversions = 0;
  double* from = v.data();
  double* to = buffer.data();
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      inversions += mergeCountingInversions(from, to, lo, mid, hi);
    }
    std::swap(from, to);
  }
  if (from != v.data()) std::copy(from, from + n, v.data());
  return inversions;
}

// A function object, not a function: the sort then compares inline.
constexpr auto byXThenY = [](const core::ValueEntry& a, const core::ValueEntry& b) {
  return a.first < b.first || (a.first == b.first && a.second < b.second);
};

// The first half of a sort of n values, on a thread of its own from
// parallelSortFrom values on (when more than one thread is allowed); no thread
// below that, or when none is to be had, and the caller sorts everything.
template <class FirstHalf>
std::thread firstHalfBeside(size_t n, FirstHalf&& firstHalf) {
  if (n < parallelSortFrom || data::conversionThreads() < 2) return {};
  try {
    return std::thread(std::forward<FirstHalf>(firstHalf));
  } catch (const std::system_error&) {
    return {};
  }
}

// Sorts the pairs by x, then y: from parallelSortFrom pairs on, each half on a
// thread of its own, then the halves merged.
void sortByXThenY(std::vector<core::ValueEntry>& p) {
  const auto half = p.begin() + std::ptrdiff_t(p.size() / 2);
  std::thread other = firstHalfBeside(p.size(), [&] { std::sort(p.begin(), half, byXThenY); });
  if (!other.joinable()) {
    std::sort(p.begin(), p.end(), byXThenY);
    return;
  }
  std::sort(half, p.end(), byXThenY);
  other.join();
  std::inplace_merge(p.begin(), half, p.end(), byXThenY);
}

}  // namespace

int64_t sortCountingInversions(std::span<double> v, std::span<double> buffer) {
  // Each half on a thread of its own, then the pairs across the halves in
  // their merge.
  const size_t n = v.size(), half = n / 2;
  int64_t first = 0;
  std::thread other = firstHalfBeside(
      n, [&] { first = sortHereCountingInversions(v.first(half), buffer.first(half)); });
  if (!other.joinable()) return sortHereCountingInversions(v, buffer);
  const int64_t second = sortHereCountingInversions(v.subspan(half), buffer.subspan(half, n - half));
  other.join();
  const int64_t across = mergeCountingInversions(v.data(), buffer.data(), 0, half, n);
  std::copy(buffer.data(), buffer.data() + n, v.data());
  return first + second + across;
}

numeric::ConcordanceCounts countConcordantPairs(std::span<const core::ValueEntry> pairs,
                                                ConcordanceWork& work) {
  numeric::ConcordanceCounts c;
  const size_t n = pairs.size();
  if (n == 0) return c;
  work.pairs.assign(pairs.begin(), pairs.end());
  auto& p = work.pairs;
  sortByXThenY(p);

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
