// Concordant, discordant and tied pairs of (x, y) values counted in O(N log N):
// sort by x then y, and count the y inversions with a merge sort, the ties in
// x, in y and in both taken out as Knight's method does.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/data_state.h"
#include "numeric/distributions.h"

namespace procedures {

// t(t-1)/2 and t(t-1)(t-2)/3 of a group of t equal values.
inline int64_t tiePairs(int64_t t) { return t * (t - 1) / 2; }
inline int64_t tieTriples(int64_t t) { return t * (t - 1) * (t - 2) / 3; }

// The least values whose sort goes on two threads (when more than one is
// allowed, data::conversionThreads): below it the thread's start costs about
// what it saves.
inline constexpr size_t parallelSortFrom = size_t(1) << 15;

// Sorts v ascending through buffer (at least as long) and returns the number
// of inversions, pairs i < j with v[i] > v[j]. Bottom-up, so no recursion;
// from parallelSortFrom values on, each half on a thread of its own.
int64_t sortCountingInversions(std::span<double> v, std::span<double> buffer);

// Scratch space kept between calls so that repeated counts allocate nothing.
// The y values and the merge sort's buffer are one uncleared block, so a large
// count touches its pages once (and gets them as large pages).
struct ConcordanceWork {
  std::vector<core::ValueEntry> pairs;
  std::unique_ptr<double[]> ys;  // ys[0, room) and the buffer ys[room, 2 room)
  size_t room = 0;
};

// Every field of the counts, m included, for the given pairs (left unchanged).
numeric::ConcordanceCounts countConcordantPairs(std::span<const core::ValueEntry> pairs,
                                                ConcordanceWork& work);

}  // namespace procedures
