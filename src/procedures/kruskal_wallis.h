// The Kruskal-Wallis one-way analysis of variance by ranks: Y across the groups
// of X codes lo..hi, H without and with the correction for ties.
#pragma once
#include <cstdint>

#include "core/program_state.h"
#include "numeric/sorting.h"
#include "procedures/group_table.h"

namespace procedures {

struct KruskalWallisResults {
  GroupTable table;   // groups in print order: by mean rank
  double cases = 0;   // N, the counted pairs
  double h = core::blankValue;           // 6-byte; blankValue for fewer than two groups or too many
  double hCorrected = core::blankValue;  // blankValue when every value is tied
  double p = core::blankValue, pCorrected = core::blankValue;
  int groupCount() const { return int(table.groups.size()); }
};

// Keeps the pairs with lo <= x <= hi and replaces y by its rank; returns the tie sum.
double rankRange(core::ValueStore& store, int16_t lo, int16_t hi,
                 const numeric::SortProgress& progress);

// The test from a store prepared by rankRange, with that ranking's tie sum.
KruskalWallisResults computeKruskalWallis(const core::ValueStore& ranked, double tieSum);

void writeKruskalWallis(core::ProgramState& st, const KruskalWallisResults& r);

// The report of the current pair (command 506).
// The range of groups compared: the pairs the collection takes.
core::GroupKeep kruskalWallisGroups(const core::OptionSet& o);

void runKruskalWallis(core::ProgramState& st);

}  // namespace procedures
