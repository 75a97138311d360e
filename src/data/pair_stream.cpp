/*
 * Reads a pair's valid cases once and hands them to a visitor in batches of up to 256, with a
 * tally of pairs, one-sided keyboard rows and decimals. Pairs already in the value store are
 * replayed through the same batches. A PairBatch must be flushed after its walk, or its last
 * partial batch is never visited.
 */
#include "data/pair_stream.h"

#include "report/indicator.h"

namespace data {

int pairVariableX(const core::ProgramState& st, int x) {
  // In keyboard mode position 1 of the list is read whatever x is.
  return st.data.xList.vars[size_t(st.keyboardMode ? 1 : x)];
}

int pairVariableY(const core::ProgramState& st, int y) {
  return st.data.yList.vars[size_t(st.keyboardMode ? 1 : y)];
}

bool pairReadable(const core::ProgramState& st, int x, int y) {
  const auto& vars = st.data.dict.variables;
  const uint8_t tx = vars[size_t(pairVariableX(st, x))].type;
  const uint8_t ty = vars[size_t(pairVariableY(st, y))].type;
  // Numeric pairs are always readable; any other types only when string variables are allowed and
  // neither is a memo field.
  return (core::isNumericType(tx) && core::isNumericType(ty)) ||
         (st.stringVariablesAllowed && tx != core::TypeMemo && ty != core::TypeMemo);
}

std::vector<ListSlot> listSlotsOf(const core::ProgramState& st) {
  const auto& d = st.data;
  std::vector<ListSlot> slots;
  const auto add = [&](int v) {
    // A variable in both lists, or twice in one, is kept once, found by a linear scan of the slots
    // so far.
    for (const ListSlot& s : slots)
      if (s.slot == size_t(v)) return;
    slots.push_back({size_t(v), d.dict.variables[size_t(v)].missingValue});
  };
  // List positions count from 1 to count.
  for (int i = 1; i <= d.xList.count; ++i) add(d.xList.vars[size_t(i)]);
  for (int i = 1; i <= d.yList.count; ++i) add(d.yList.vars[size_t(i)]);
  return slots;
}

void showPairWait(core::ProgramState& st) { report::showBusyIndicator(st, "WAIT  "); }

namespace {

// Pairs gathered until a batch is full, then handed on.
class PairBatch {
 public:
  explicit PairBatch(const PairBatchVisit& visit) : visit_(visit) {}
  void add(int32_t number, double x, double y) {
    // No bounds check is needed: a full array is flushed at once, so size_ is below 256 on entry.
    pairs_[size_++] = {number, x, y};
    if (size_ == pairs_.size()) flush();
  }
  void flush() {
    // An empty batch is not handed on, so a flush after an exactly full batch visits nothing.
    if (size_ > 0) visit_(std::span<const PairValue>(pairs_.data(), size_));
    size_ = 0;
  }

 private:
  const PairBatchVisit& visit_;
  std::array<PairValue, 256> pairs_;
  size_t size_ = 0;
};

// The one reading of a pair's cases behind streamPairBatches.
template <class Visit>
PairTally readPairs(core::ProgramState& st, int x, int y, Visit&& visit) {
  PairTally t;
  const auto& vars = st.data.dict.variables;
  // An unreadable pair gives an all-zero tally and leaves the indicator alone.
  if (!pairReadable(st, x, y)) return t;
  forEachValidPair(
      st, x, y,
      [&](int32_t number, double a, double b) {
        ++t.pairs;
        visit(number, a, b);
        return true;
      },
      [&] { ++t.sysMissingCount; });
  // Reached after the walk whether it ran out or was stopped by the abort flag.
  showPairWait(st);
  t.printDecimalsX = vars[size_t(pairVariableX(st, x))].decimals;
  t.printDecimalsY = vars[size_t(pairVariableY(st, y))].decimals;
  return t;
}

template <class Visit>
void walkPairsOfStore(const core::ValueStore& store, const std::vector<int32_t>& caseNumbers,
                      Visit&& visit) {
  for (int32_t k = 1; k <= store.pairCount(); ++k) {
    const core::ValueEntry& e = store.at(k);
    // Entries count from 1; with caseNumbers {7, 9} and three entries the numbers handed are 7, 9
    // and 3.
    visit(size_t(k) <= caseNumbers.size() ? caseNumbers[size_t(k - 1)] : k, e.first, e.second);
  }
}

}  // namespace

PairTally streamPairBatches(core::ProgramState& st, int x, int y, const PairBatchVisit& visit) {
  PairBatch batch(visit);
  const PairTally t =
      readPairs(st, x, y, [&](int32_t number, double a, double b) { batch.add(number, a, b); });
  // Hands the last partly filled batch; without it up to 255 pairs would never reach the visit.
  batch.flush();
  return t;
}

PairTally tallyOfStore(const core::ValueStore& store) {
  return {store.pairCount(), store.sysMissingCount, store.printDecimalsX, store.printDecimalsY};
}

void walkStoreBatches(const core::ValueStore& store, const std::vector<int32_t>& caseNumbers,
                      const PairBatchVisit& visit) {
  PairBatch batch(visit);
  walkPairsOfStore(store, caseNumbers,
                   [&](int32_t number, double a, double b) { batch.add(number, a, b); });
  batch.flush();
}

}  // namespace data
