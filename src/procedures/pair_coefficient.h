// Nine coefficients of association between the x and y values of a value
// store: Kendall's tau-a, tau-b and tau-c, Somers' D (symmetric, X dependent,
// Y dependent), gamma, Spearman's and Pearson's correlation. The association
// matrix calls it per pair of variables, the resampling simulation per sample.
#pragma once
#include <cstdint>

#include "core/data_state.h"
#include "numeric/distributions.h"
#include "procedures/concordance_count.h"
#include "procedures/crosstab_table.h"

namespace procedures {

enum PairCoefficientCode : int {
  KendallTauA = 1,
  KendallTauB = 2,
  KendallTauC = 3,
  SomersDSymmetric = 4,
  SomersDXDependent = 5,
  SomersDYDependent = 6,
  Gamma = 7,
  Spearman = 8,
  Pearson = 9
};

// Memory reused by repeated calls (the simulation makes thousands).
struct PairCoefficientWork {
  CrosstabTable table;
  ConcordanceWork concordance;
  core::ValueStore ranks;  // Spearman's copy of the pairs, both columns ranked
};

// Coefficient code (1..9) of the store's pairs; blankValue when undefined. The
// store is left as it is: Spearman's r ranks a copy in work.
// Codes 1..7 set counts (read afterwards by concordanceSignificance), from the
// table when both variables have fewer than 250 distinct values and by the
// O(N log N) count otherwise.
double pairCoefficient(int code, const core::ValueStore& store, numeric::ConcordanceCounts& counts,
                       PairCoefficientWork& work);
double pairCoefficient(int code, const core::ValueStore& store, numeric::ConcordanceCounts& counts);

// Coefficient code (1..7) from the concordance counts of n pairs:
// 0 when S = 0 with some untied pair, blankValue when there is none.
double concordanceCoefficient(int code, const numeric::ConcordanceCounts& counts, int32_t n);

// Pearson's r of the store's pairs; blankValue when either column is constant.
double pearsonOfStore(const core::ValueStore& store);

}  // namespace procedures
