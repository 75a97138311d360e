// The Moses test of extreme reactions: the exact one-tailed probability of the
// span of the control group's ranks, whole and with outliers trimmed from both ends.
#pragma once
#include <array>
#include <cstdint>

#include "core/program_state.h"

namespace procedures {

// C(n, k) as a double: 1 when k is 0, 0 when n < k or k < 0; infinity only
// when C(n, k) itself is beyond the range of a double.
double binomialCoefficient(int32_t n, int32_t k);

// P(span of the control ranks after trimming h from each end <= m + g), with
// m = nc - 2h control ranks left and ne experimental cases: the sum over
// i = 0..g of C(i + m - 2, i) C(ne + 2h + 1 - i, ne - i), divided by C(nc + ne, nc).
// Exact products while C(nc + ne, nc) is an exact integer, logarithms beyond,
// so groups of thousands still give a probability; 0 when g < 0.
double mosesProbability(int32_t g, int32_t nc, int32_t ne, int32_t h);

struct MosesSpan {
  double probability = 0;
  double span = 0;
};

// The span of the control group between the ranks of its lowest and highest
// case left after h are trimmed from each end, and its probability; a span
// that ties make shorter than nc - 2h has the probability of that least span.
MosesSpan mosesSpan(double lowRank, double highRank, int32_t nc, int32_t ne, int32_t h);

struct MosesResults {
  int32_t nc = 0, ne = 0;
  int32_t cases = 0;           // nc + ne
  int32_t trimmed = 0;         // h
  bool trimmingCut = false;    // fewer outliers removed than asked for
  MosesSpan observed, afterTrimming;
};

// The outliers trimmed from each end: the requested number (0: 5 % of nc, at
// least 1), at most (nc - 2) div 2.
int32_t mosesTrimming(int32_t nc, int16_t requested);

// The ranks of the control cases that bound the two spans, gathered while the
// cases are handed out in ascending order of rank: the 1st and nc-th control
// case, and the (h + 1)-th from either end.
struct MosesBounds {
  int32_t nc = 0, ne = 0;
  int32_t trimmed = 0;                 // h
  std::array<int32_t, 4> wanted{};     // control cases counted from the lowest rank
  std::array<double, 4> rank{};        // their ranks
  int32_t seen = 0;                    // control cases handed out so far
  unsigned pending = 0;                // wanted cases in the run of ties under way
};
MosesBounds mosesBounds(int32_t nc, int32_t ne, int16_t requestedOutliers);
// A control case of the run of tied values under way.
void countControlCase(MosesBounds& b);
// The run ends with this mean rank.
void endRankRun(MosesBounds& b, double rank);

// The test from the bounds; nc or ne 0 leaves the spans unset.
MosesResults computeMoses(const MosesBounds& b, int16_t requestedOutliers);
// The same from a store of ranks of the two groups, sorted by rank; every
// pair whose x is not gc is experimental.
MosesResults computeMoses(const core::ValueStore& ranked, int16_t gc, int16_t requestedOutliers);

void writeMoses(core::ProgramState& st, const MosesResults& r);

// The report of the current pair (command 505).
void runMoses(core::ProgramState& st);

}  // namespace procedures
