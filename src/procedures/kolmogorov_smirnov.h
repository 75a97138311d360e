// The two-sample Kolmogorov-Smirnov test: the largest differences between the
// empirical distribution functions of Y in the groups with codes g1 and g2 of X.
#pragma once
#include <cstdint>

#include "core/program_state.h"

namespace procedures {

struct KolmogorovSmirnovResults {
  double n1 = 0, n2 = 0;
  double cases = 0;  // n1 + n2
  double absolute = 0, positive = 0, negative = 0;  // of F1 - F2
  double z = core::blankValue;  // blankValue when a group is empty
  double p = core::blankValue;  // two-tailed
};

// The test from a store of the two groups' pairs sorted by y; every pair whose
// x is not g1 counts in group 2.
KolmogorovSmirnovResults computeKolmogorovSmirnov(const core::ValueStore& sorted, int16_t g1);

void writeKolmogorovSmirnov(core::ProgramState& st, const KolmogorovSmirnovResults& r);

// The report of the current pair (command 504).
void runKolmogorovSmirnov(core::ProgramState& st);

}  // namespace procedures
