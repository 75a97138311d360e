// The sums of many pairs of variables while every pair has taken the same
// cases. A variable's origin, mean and squared deviations are then the same in
// every pair it is in: they are kept once, two variables to a pack of doubles,
// and a pair keeps only its cross-products. The sums of a pair are those
// addPair gives it, to the bit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "procedures/pair_lanes.h"
#include "procedures/pearson.h"

namespace procedures {

// The sums of two variables, one to a lane.
struct VariableSumsPack {
  DoublePack origin{}, mean{}, ss{};
  MaskPack varies{};  // all bits set once a value other than the first was met
  int32_t at[2] = {0, 0};  // where each lane's variable stands among a case's values
};

struct SameCaseSums {
  struct Pair {
    int32_t x, y;  // the lanes of its variables
  };
  std::vector<VariableSumsPack> packs;
  std::vector<int32_t> laneAt;  // per variable lane, where its value stands among a case's values
  std::vector<Pair> pairs;
  std::vector<double> spXY;           // per pair
  std::vector<double> before, after;  // per variable lane, the last case's deviations
  double count = 0;
};

// A pair of the values at xAt and yAt of every case; its number.
size_t addSameCasePair(SameCaseSums& s, int32_t xAt, int32_t yAt);

// A case that every pair takes: each of its values is present.
void addSameCase(SameCaseSums& s, const double* values);

// `count` such cases, case c's values from values + c * stride: addSameCase
// for each in turn. With up to four packs their sums stay in registers through
// all the cases, so each mean's chain of divisions does not also wait on
// memory.
void addSameCases(SameCaseSums& s, const double* values, size_t stride, size_t count);

PairSums sameCasePairSums(const SameCaseSums& s, size_t pair);

}  // namespace procedures
