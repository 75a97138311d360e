// The Wilcoxon matched-pairs signed-ranks test of two related measures X and Y,
// with its normal approximation (no correction for ties).
#pragma once
#include "core/program_state.h"
#include "numeric/sorting.h"

namespace procedures {

struct SignedRanksResults {
  double cases = 0;                      // N, zero differences included
  double minusCount = 0, minusRankSum = 0;  // d = x - y > 0: Y below X
  double plusCount = 0, plusRankSum = 0;    // d < 0: Y above X
  double minusMeanRank = 0, plusMeanRank = 0;  // 0 for an empty side
  double ties = 0;                       // zero differences
  double z = core::blankValue;           // 6-byte; blankValue when every difference is 0
  double p = core::blankValue;           // tails factor times Q(|z|)
};

// Puts d = x - y in place of x and the rank of |d| in place of y; the store is
// left sorted by |d|. Returns the tie sum of the ranking.
double rankDifferences(core::ValueStore& store, const numeric::SortProgress& progress);

// The test from a store prepared by rankDifferences.
SignedRanksResults computeSignedRanks(const core::ValueStore& ranked, double tails);

void writeSignedRanks(core::ProgramState& st, const SignedRanksResults& r);

// The report of the current pair (command 502).
void runSignedRanks(core::ProgramState& st);

}  // namespace procedures
