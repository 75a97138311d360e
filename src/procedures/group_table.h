// The groups formed by the codes of a grouping variable for the k-sample rank
// tests: at most 250, created in the order the codes are met.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace procedures {

inline constexpr int maxGroups = 250;

struct GroupTally {
  double code = 0;
  double n = 0;
  double rankSum = 0;
  double meanRank = 0;   // rankSum / n, once the ranks are counted
  double above = 0;      // values above the grand median
  double atOrBelow = 0;  // values at or below it
};

struct GroupTable {
  std::vector<GroupTally> groups;
  bool tooManyValues = false;  // a 251st code was met; its cases count nowhere
  // Where whole codes 0..255 were last found among the groups (place + 1, 0
  // for none), so the usual codes take no search. Only a hint: it is checked,
  // so groups sorted since are still found.
  std::array<int16_t, 256> placeOfCode{};

  // The group of a code, created while fewer than 250 exist; null (and
  // tooManyValues set) for a code beyond them.
  GroupTally* find(double code);
};

// Ascending by one field, with the partition sort of the record table (not stable).
void sortGroups(std::vector<GroupTally>& groups, double GroupTally::*field);

}  // namespace procedures
