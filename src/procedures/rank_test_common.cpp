/*
 * Rounds with nearbyint, which breaks ties to the even neighbour under the default rounding mode.
 */
#include "procedures/rank_test_common.h"

#include <cmath>

namespace procedures {

double roundHalfEven(double x) { return std::nearbyint(x); }

}  // namespace procedures
