// The sign test of two related measures X and Y, with the continuity-corrected
// normal approximation.
#pragma once
#include "core/program_state.h"
#include "data/pair_stream.h"

namespace procedures {

struct SignTestResults {
  double cases = 0;       // N, ties included
  double minusCount = 0;  // x > y
  double plusCount = 0;   // x < y
  double z = core::blankValue;  // blankValue when every pair is tied
  double p = core::blankValue;  // tails factor times Q(|z|)
  double ties = 0;        // x = y
};

// The counts while pairs are added; z and p are left for computeSignTest.
inline void addSignPair(SignTestResults& r, double x, double y) {
  r.cases += 1;
  if (x > y) r.minusCount += 1;
  else if (x < y) r.plusCount += 1;
  else r.ties += 1;
}

// z and p of the counts added.
SignTestResults computeSignTest(const SignTestResults& counts, double tails);
// The same of the store's pairs.
SignTestResults computeSignTest(const core::ValueStore& store, double tails);

void writeSignTest(core::ProgramState& st, const SignTestResults& r);

// Command 503, one pair: counts while the pair is read, then reports.
data::PairAccumulation streamSignTest(core::ProgramState& st);

}  // namespace procedures
