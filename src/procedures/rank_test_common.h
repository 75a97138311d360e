// What the rank tests share when they write: the direction word and factor,
// the names of the pair under way, the six-byte rounding of printed statistics.
#pragma once
#include <cstdint>
#include <string>

#include "core/program_state.h"
#include "procedures/blank_rounding.h"
#include "procedures/tails.h"

namespace procedures {

// The X and Y variable of the pair under way (st.run.pairX, pairY).
inline const std::string& pairXName(const core::ProgramState& st) {
  return st.data.dict.variables[size_t(st.data.xList.vars[size_t(st.run.pairX)])].name;
}
inline const std::string& pairYName(const core::ProgramState& st) {
  return st.data.dict.variables[size_t(st.data.yList.vars[size_t(st.run.pairY)])].name;
}

// Round: to the nearest integer, halves to the even neighbour.
double roundHalfEven(double x);

}  // namespace procedures
