// The direction option (1- or 2-tailed) as the reports print and apply it.
#pragma once
#include <cstdint>

#include "core/program_state.h"

namespace procedures {

// The direction option's word ("1-tailed" or "2-tailed") and its tails factor.
inline const char* tailsLabel(uint8_t twoTailed) { return twoTailed ? "2-tailed" : "1-tailed"; }
inline double tailsFactor(uint8_t twoTailed) { return twoTailed ? 2.0 : 1.0; }

// A one-tailed probability as the option asks for it; blankValue stays blank.
inline double tailedProbability(double p, uint8_t twoTailed) {
  return p == core::blankValue ? p : p * tailsFactor(twoTailed);
}

}  // namespace procedures
