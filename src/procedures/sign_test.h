// The sign test of two related measures X and Y, with the continuity-corrected
// normal approximation.
#pragma once
#include "core/program_state.h"

namespace procedures {

struct SignTestResults {
  double cases = 0;       // N, ties included
  double minusCount = 0;  // x > y
  double plusCount = 0;   // x < y
  double z = core::blankValue;  // blankValue when every pair is tied
  double p = core::blankValue;  // tails factor times Q(|z|)
};

SignTestResults computeSignTest(const core::ValueStore& store, double tails);

// Z of the store's pairs, or blankValue.
double signZ(const core::ProgramState& st);

void writeSignTest(core::ProgramState& st, const SignTestResults& r);

// The report of the current pair (command 503).
void runSignTest(core::ProgramState& st);

}  // namespace procedures
