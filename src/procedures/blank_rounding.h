// Six-byte rounding of a computed statistic that may be blankValue.
#pragma once
#include "core/program_state.h"
#include "numeric/real48.h"

namespace procedures {

// Rounds to the 6-byte real format, leaving blankValue (not a number to round) as it is.
inline double r48(double x) { return x == core::blankValue ? x : numeric::roundReal48(x); }

}  // namespace procedures
