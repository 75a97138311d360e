// Value stores filled in the order given, for the compute functions' tests.
#pragma once
#include <utility>
#include <vector>

#include "core/program_state.h"

namespace testing_support {

// (x, y) pairs.
inline core::ValueStore storeOfPairs(const std::vector<std::pair<double, double>>& pairs) {
  core::ValueStore s;
  for (auto [x, y] : pairs) s.entries.push_back({x, y});
  return s;
}

// xs in column 1 and ys in column 2, 0 where ys is shorter.
inline core::ValueStore storeOf(const std::vector<double>& xs, const std::vector<double>& ys = {}) {
  core::ValueStore s;
  for (size_t i = 0; i < xs.size(); ++i) s.entries.push_back({xs[i], i < ys.size() ? ys[i] : 0.0});
  return s;
}

}  // namespace testing_support
