#include "procedures/pair_lanes.h"

namespace procedures {

namespace {

// addPair on one lane of a pack.
void addToLane(PairSumsPack& p, int k, double x, double y) {
  if (p.count[k] == 0) {
    p.originX[k] = x;
    p.originY[k] = y;
  }
  if (x != p.originX[k]) p.xVaries[k] = -1;
  if (y != p.originY[k]) p.yVaries[k] = -1;
  const double n = p.count[k] + 1;
  double meanX = p.meanX[k], meanY = p.meanY[k], ssX = p.ssX[k], ssY = p.ssY[k], spXY = p.spXY[k];
  addDeviations(x - p.originX[k], y - p.originY[k], n, meanX, meanY, ssX, ssY, spXY);
  p.meanX[k] = meanX;
  p.meanY[k] = meanY;
  p.ssX[k] = ssX;
  p.ssY[k] = ssY;
  p.spXY[k] = spXY;
  p.count[k] = n;
}

// addPair on both lanes of every pack at once: only once every lane has its
// origin, so no lane needs a test of its own.
void addToEveryLane(PairLanes& l, const double* values) {
  const DoublePack one = {1, 1};
  for (PairSumsPack& p : l.packs) {
    const DoublePack x = {values[p.xAt[0]], values[p.xAt[1]]};
    const DoublePack y = {values[p.yAt[0]], values[p.yAt[1]]};
    p.xVaries |= x != p.originX;
    p.yVaries |= y != p.originY;
    p.count += one;
    addDeviations(x - p.originX, y - p.originY, p.count, p.meanX, p.meanY, p.ssX, p.ssY, p.spXY);
  }
}

}  // namespace

size_t addLane(PairLanes& l, int32_t xAt, int32_t yAt) {
  const size_t lane = l.lanes++;
  const int k = int(lane % 2);
  // The spare lane of a new pack reads the values of its first lane.
  if (k == 0) l.packs.push_back({.xAt = {xAt, xAt}, .yAt = {yAt, yAt}});
  l.packs.back().xAt[k] = xAt;
  l.packs.back().yAt[k] = yAt;
  l.allStarted = false;
  return lane;
}

void addCase(PairLanes& l, const double* values, const char* present, bool allPresent) {
  if (allPresent && l.allStarted) {
    addToEveryLane(l, values);
    return;
  }
  bool started = true;
  for (size_t lane = 0; lane < l.lanes; ++lane) {
    PairSumsPack& p = l.packs[lane / 2];
    const int k = int(lane % 2);
    if (present[p.xAt[k]] && present[p.yAt[k]]) addToLane(p, k, values[p.xAt[k]], values[p.yAt[k]]);
    started = started && p.count[k] > 0;
  }
  l.allStarted = started;
}

PairSums laneSums(const PairLanes& l, size_t lane) {
  const PairSumsPack& p = l.packs[lane / 2];
  const int k = int(lane % 2);
  PairSums s;
  s.count = int32_t(p.count[k]);
  s.originX = p.originX[k];
  s.originY = p.originY[k];
  s.meanX = p.meanX[k];
  s.meanY = p.meanY[k];
  s.ssX = p.ssX[k];
  s.ssY = p.ssY[k];
  s.spXY = p.spXY[k];
  s.xVaries = p.xVaries[k] != 0;
  s.yVaries = p.yVaries[k] != 0;
  return s;
}

void setLaneSums(PairLanes& l, size_t lane, const PairSums& s) {
  PairSumsPack& p = l.packs[lane / 2];
  const int k = int(lane % 2);
  p.count[k] = s.count;
  p.originX[k] = s.originX;
  p.originY[k] = s.originY;
  p.meanX[k] = s.meanX;
  p.meanY[k] = s.meanY;
  p.ssX[k] = s.ssX;
  p.ssY[k] = s.ssY;
  p.spXY[k] = s.spXY;
  p.xVaries[k] = s.xVaries ? -1 : 0;
  p.yVaries[k] = s.yVaries ? -1 : 0;
  l.allStarted = false;  // the next case that is not whole looks again
}

}  // namespace procedures
