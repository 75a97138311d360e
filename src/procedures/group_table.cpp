#include "procedures/group_table.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "numeric/quicksort.h"

namespace procedures {

GroupTally* GroupTable::find(double code) {
  for (GroupTally& g : groups)
    if (g.code == code) return &g;
  if (int(groups.size()) >= maxGroups) {
    tooManyValues = true;
    return nullptr;
  }
  if (groups.empty()) groups.reserve(maxGroups);
  groups.push_back(GroupTally{});
  groups.back().code = code;
  return &groups.back();
}

void sortGroups(std::vector<GroupTally>& groups, double GroupTally::*field) {
  numeric::detail::quicksort(
      0, int64_t(groups.size()) - 1, [&](int64_t i) { return groups[std::size_t(i)].*field; },
      [](double a, double b) { return a < b; },
      [&](int64_t i, int64_t j) { std::swap(groups[std::size_t(i)], groups[std::size_t(j)]); });
}

}  // namespace procedures
