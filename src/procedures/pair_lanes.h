// The sums of many pairs of variables side by side, two pairs to a pack of
// doubles: a case that every pair takes is added to two pairs at a time with
// packed arithmetic (SSE2 on any x86-64), one that some pairs leave out lane
// by lane. Each lane ends with the sums addPair gives the same pairs, to the bit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "procedures/pearson.h"

namespace procedures {

typedef double DoublePack __attribute__((vector_size(16)));
typedef int64_t MaskPack __attribute__((vector_size(16)));

// The PairSums of two pairs, one to a lane. The count is a double (exact far
// past any case count); a flag has all its bits set once a value other than
// the first was met.
struct PairSumsPack {
  DoublePack originX{}, originY{}, meanX{}, meanY{}, ssX{}, ssY{}, spXY{}, count{};
  MaskPack xVaries{}, yVaries{};
  int32_t xAt[2] = {0, 0}, yAt[2] = {0, 0};  // where each lane's x and y stand among a case's values
};

struct PairLanes {
  std::vector<PairSumsPack> packs;
  size_t lanes = 0;         // an odd count leaves a spare lane, whose sums nobody reads
  bool allStarted = false;  // every lane has its first pair, and so its origin
};

// A new lane for the values at xAt and yAt of every case; its number.
size_t addLane(PairLanes& l, int32_t xAt, int32_t yAt);

// One case: its values, and whether each is present. A lane takes the case
// when both its values are present.
void addCase(PairLanes& l, const double* values, const char* present, bool allPresent);

PairSums laneSums(const PairLanes& l, size_t lane);
// Gives a lane the sums of the pairs it took elsewhere.
void setLaneSums(PairLanes& l, size_t lane, const PairSums& s);

}  // namespace procedures
