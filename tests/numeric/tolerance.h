// Comparison with a reference value to an absolute plus a relative tolerance.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

namespace numeric_test {

inline ::testing::AssertionResult closeTo(double actual, double expected, double absTol,
                                          double relTol) {
  const double diff = std::fabs(actual - expected);
  if (diff <= absTol + relTol * std::fabs(expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected
                                       << " (difference " << diff << ")";
}

}  // namespace numeric_test
