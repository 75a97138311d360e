/*
 * Finds or creates the tally of a grouping code, keeping at most maxGroups groups in first-met
 * order, and sorts them by any one field. find and sortGroups share placeOfCode only as a hint,
 * which find always checks.
 */
#include "procedures/group_table.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "numeric/quicksort.h"
#include "procedures/small_code.h"

namespace procedures {

GroupTally* GroupTable::find(double code) {
  const int whole = smallWholeCode(code);
  if (whole >= 0) {
    const size_t place = size_t(placeOfCode[size_t(whole)]);
    // The hint is trusted only after the code is compared, because sortGroups moves groups without
    // touching placeOfCode.
    if (place > 0 && place <= groups.size() && groups[place - 1].code == code)
      return &groups[place - 1];
  }
  GroupTally* found = nullptr;
  for (GroupTally& g : groups)
    if (g.code == code) {
      found = &g;
      break;
    }
  if (!found) {
    if (int(groups.size()) >= maxGroups) {
      tooManyValues = true;
      return nullptr;
    }
    if (groups.empty()) groups.reserve(maxGroups);
    groups.push_back(GroupTally{});
    groups.back().code = code;
    found = &groups.back();
  }
  // This is refreshed after a linear search as well, so a code found again after a sort takes the
  // fast path next time.
  if (whole >= 0) placeOfCode[size_t(whole)] = int16_t(found - groups.data() + 1);
  return found;
}

void sortGroups(std::vector<GroupTally>& groups, double GroupTally::*field) {
  numeric::detail::quicksort(
      0, int64_t(groups.size()) - 1, [&](int64_t i) { return groups[std::size_t(i)].*field; },
      [](double a, double b) { return a < b; },
      [&](int64_t i, int64_t j) { std::swap(groups[std::size_t(i)], groups[std::size_t(j)]); });
}

}  // namespace procedures
