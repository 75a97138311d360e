#include "procedures/concordance_on_disk.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/memory.h"
#include "data/sorted_runs.h"
#include "procedures/concordance_count.h"

namespace procedures {

namespace {

// The y values cut from the sorted pairs, one file each, in order of x.
struct Pieces {
  std::vector<std::string> files;
  std::vector<int64_t> before;  // values in the pieces ahead of each
  int64_t values = 0;
};

bool outOfMemory(core::ProgramState& st) {
  st.abortFlag = st.outOfMemoryFlag = true;
  return false;
}

// Writes a sorted piece as entries (piece number, y), so the merge of the
// pieces can tell where each value came from.
bool writePiece(core::ProgramState& st, Pieces& p, const std::vector<double>& ys) {
  std::string path;
  std::FILE* f = data::createRunFile(st, path);
  if (f == nullptr) return false;
  p.files.push_back(path);
  const double piece = double(p.files.size() - 1);
  bool written = true;
  for (double y : ys) {
    const core::ValueEntry e{piece, y};
    if (std::fwrite(&e, sizeof e, 1, f) != 1) {
      written = false;
      break;
    }
  }
  written = written && std::fflush(f) == 0;
  const int error = errno;
  if (std::fclose(f) != 0 || !written) {
    return data::sortFileFailed(st.data.store, "written", error);
  }
  p.before.push_back(p.values);
  p.values += int64_t(ys.size());
  return true;
}

// The merge by x then y: ties in x and in (x, y), the distinct x, and the
// pieces with their inversions.
bool cutPieces(core::ProgramState& st, numeric::ConcordanceCounts& c, int64_t& jointTiePairs,
               int32_t& distinctX, Pieces& p) {
  data::RunMerge m;
  m.column = 1;
  m.shareOfFree = 2;  // the other half holds the pieces
  if (!data::openMerge(st, m)) return false;
  // A value and its place in the merge sort's buffer.
  size_t room = data::memoryForUse(st) / (2 * sizeof(double));
  if (st.data.store.runLimit > 0) room = std::min(room, size_t(st.data.store.runLimit));
  if (room == 0 || !data::chargeMemory(st, room * 2 * sizeof(double))) {
    data::closeMerge(st, m);
    return outOfMemory(st);
  }
  std::vector<double> ys, buffer;
  ys.reserve(room);
  bool ok = true;
  auto cut = [&] {
    buffer.resize(ys.size());
    c.discordantPairs += sortCountingInversions(ys, buffer);
    ok = writePiece(st, p, ys);
    ys.clear();
  };
  int64_t xRun = 0, jointRun = 0;
  core::ValueEntry last{0, 0};
  core::ValueEntry e;
  while (ok && data::nextEntry(st, m, e)) {
    if (xRun > 0 && e.first == last.first && e.second == last.second) {
      ++jointRun;
    } else {
      jointTiePairs += tiePairs(jointRun);
      jointRun = 1;
    }
    if (xRun > 0 && e.first == last.first) {
      ++xRun;
    } else {
      c.rowTiePairs += tiePairs(xRun);
      c.rowTieTriples += tieTriples(xRun);
      xRun = 1;
      ++distinctX;
    }
    last = e;
    ys.push_back(e.second);
    if (ys.size() == room) cut();
  }
  jointTiePairs += tiePairs(jointRun);
  c.rowTiePairs += tiePairs(xRun);
  c.rowTieTriples += tieTriples(xRun);
  if (ok && !ys.empty() && !m.failed && !st.abortFlag) cut();
  data::closeMerge(st, m);
  st.memory.used -= std::min(st.memory.used, room * 2 * sizeof(double));
  if (!ok) st.abortFlag = true;
  return ok && !m.failed && !st.abortFlag;
}

// Values counted in pieces 0..i, over a tree of partial counts (Fenwick).
struct PieceCounts {
  std::vector<int64_t> tree;
  void add(size_t piece, int64_t n) {
    for (size_t i = piece + 1; i <= tree.size(); i += i & (~i + 1)) tree[i - 1] += n;
  }
  int64_t through(size_t piece) const {
    int64_t sum = 0;
    for (size_t i = piece + 1; i > 0; i -= i & (~i + 1)) sum += tree[i - 1];
    return sum;
  }
};

// The merge of the pieces by y: ties in y, the distinct y, and the
// inversions between pieces. A value of piece b is inverted with every value
// of an earlier piece above it: all those ahead of b less those at or below
// it, which are counted once the run of its equal values is in.
bool mergePieces(core::ProgramState& st, numeric::ConcordanceCounts& c, int32_t& distinctY,
                 const Pieces& p) {
  const size_t k = p.files.size();
  const size_t bytes = k * (2 * sizeof(int64_t) + sizeof(size_t));
  if (!data::chargeMemory(st, bytes)) return outOfMemory(st);
  data::RunMerge m;
  m.files = &p.files;
  m.column = 2;
  if (!data::openMerge(st, m)) {
    st.memory.used -= std::min(st.memory.used, bytes);
    return false;
  }
  PieceCounts counted;
  counted.tree.assign(k, 0);
  std::vector<int64_t> inRun(k, 0);
  std::vector<size_t> touched;
  int64_t run = 0;
  double y = 0;
  auto endRun = [&] {
    if (run == 0) return;
    c.columnTiePairs += tiePairs(run);
    c.columnTieTriples += tieTriples(run);
    ++distinctY;
    for (size_t b : touched) counted.add(b, inRun[b]);
    for (size_t b : touched) {
      const int64_t atOrBelow = b == 0 ? 0 : counted.through(b - 1);
      c.discordantPairs += inRun[b] * (p.before[b] - atOrBelow);
      inRun[b] = 0;
    }
    touched.clear();
    run = 0;
  };
  core::ValueEntry e;
  while (data::nextEntry(st, m, e)) {
    if (run > 0 && e.second != y) endRun();
    y = e.second;
    const size_t b = size_t(e.first);
    if (inRun[b]++ == 0) touched.push_back(b);
    ++run;
  }
  endRun();
  data::closeMerge(st, m);
  st.memory.used -= std::min(st.memory.used, bytes);
  return !m.failed && !st.abortFlag;
}

}  // namespace

bool countConcordanceOnDisk(core::ProgramState& st, numeric::ConcordanceCounts& counts) {
  numeric::ConcordanceCounts c;
  int64_t jointTiePairs = 0;
  int32_t distinctX = 0, distinctY = 0;
  Pieces p;
  bool ok = cutPieces(st, c, jointTiePairs, distinctX, p) && mergePieces(st, c, distinctY, p);
  for (const std::string& path : p.files) unlink(path.c_str());
  if (!ok) return false;
  const int64_t untied = tiePairs(p.values) - c.rowTiePairs - c.columnTiePairs + jointTiePairs;
  c.concordantPairs = untied - c.discordantPairs;
  c.smallerDimension = std::min(distinctX, distinctY);
  counts = c;
  return true;
}

}  // namespace procedures
