// What the rank tests share when they write: the direction word and factor,
// the names of the pair under way, the six-byte rounding of printed statistics.
#pragma once
#include <cstdint>
#include <string>

#include "core/program_state.h"
#include "numeric/real48.h"

namespace procedures {

// The direction option's word ("1-tailed" or "2-tailed") and its tails factor.
inline const char* tailsLabel(uint8_t twoTailed) { return twoTailed ? "2-tailed" : "1-tailed"; }
inline double tailsFactor(uint8_t twoTailed) { return twoTailed ? 2.0 : 1.0; }

// The X and Y variable of the pair under way (st.run.pairX, pairY).
inline const std::string& pairXName(const core::ProgramState& st) {
  return st.data.dict.variables[size_t(st.data.xList.vars[size_t(st.run.pairX)])].name;
}
inline const std::string& pairYName(const core::ProgramState& st) {
  return st.data.dict.variables[size_t(st.data.yList.vars[size_t(st.run.pairY)])].name;
}

// Six-byte rounding that leaves blankValue as it is.
inline double r48(double x) { return x == core::blankValue ? x : numeric::roundReal48(x); }

// Round: to the nearest integer, halves to the even neighbour.
double roundHalfEven(double x);

}  // namespace procedures
