// The resampling run: the observed estimate, B samples drawn from the cases
// by the bootstrap or by random pairing, and the report of their estimates.
#pragma once
#include <cstdint>
#include <vector>

#include "core/program_state.h"
#include "simulation/random_generator.h"

namespace simulation {

// Fills `sample` (its size is the sample size) from the observed entries:
// whole entries with replacement, or x and y from independently drawn entries,
// swapped when `exchange` and a draw of 2 gives 1 (draws in the order c, d,
// exchange).
void drawBootstrap(std::vector<core::ValueEntry>& sample,
                   const std::vector<core::ValueEntry>& observed, RandomGenerator& g);
void drawRandomPairs(std::vector<core::ValueEntry>& sample,
                     const std::vector<core::ValueEntry>& observed, bool exchange,
                     RandomGenerator& g);

// The run for menu item 1 (Univariate), 2 (Bivariate) or 3 (Random), on the
// value store the caller collected for the pair st.run.pairX, st.run.pairY,
// after the heading and selection header. The caller releases the memory.
void runSimulation(core::ProgramState& st, int command);

}  // namespace simulation
