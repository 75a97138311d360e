// Mann-Whitney U and Wilcoxon W: the test variable (Y) in the two groups of
// cases with grouping codes g1 and g2 (X), with the normal approximation
// without and with the correction for ties.
#pragma once
#include <cstdint>

#include "core/program_state.h"
#include "numeric/sorting.h"

namespace procedures {

struct MannWhitneyResults {
  double n1 = 0, n2 = 0;
  double cases = 0;  // n1 + n2
  double rankSum1 = 0, rankSum2 = 0;
  double meanRank1 = 0, meanRank2 = 0;
  double u = core::blankValue;  // the smaller of U1 and U2 (U2 when equal); 6-byte
  double w = core::blankValue;  // the smaller rank sum; 6-byte
  double z = core::blankValue;  // without the tie correction; 6-byte
  double zCorrected = core::blankValue;  // blankValue when the corrected variance is not positive
  double p = core::blankValue;           // exact, or else tails factor times Q(|z|)
  bool exact = false;                    // p is the exact permutation probability
  double pCorrected = core::blankValue;
};

// Keeps the pairs of the two groups and replaces y by its rank; returns the tie sum.
double rankTwoGroups(core::ValueStore& store, int16_t g1, int16_t g2,
                     const numeric::SortProgress& progress);

// The test from a store whose y values are ranks of the pairs of groups g1 and g2.
// With `exact`, p is the exact probability of the groups' rank sums (mid-ranks
// when tied) over all ways of splitting the cases, where that is affordable:
// the tail beyond the observed sum, doubled for two tails (at most 1).
MannWhitneyResults computeMannWhitney(const core::ValueStore& ranked, int16_t g1, int16_t g2,
                                      double tieSum, double tails, bool exact = false);

void writeMannWhitney(core::ProgramState& st, const MannWhitneyResults& r);

// The report of the current pair (command 501).
// The two groups compared: the pairs the collection takes.
core::GroupKeep mannWhitneyGroups(const core::OptionSet& o);

void runMannWhitney(core::ProgramState& st);

}  // namespace procedures
