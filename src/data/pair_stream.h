// The valid pairs of a pair procedure read as the cases go by, for the
// procedures that need no order: they accumulate while the case loop runs and
// nothing is gathered into the value store.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/program_state.h"
#include "data/case_block.h"
#include "data/case_loop.h"

namespace data {

// What a walk over a pair's cases leaves besides the pairs themselves: what
// the value store says of a collection.
struct PairTally {
  int32_t pairs = 0;
  int32_t sysMissingCount = 0;  // keyboard rows with only one of their two values
  uint8_t printDecimalsX = 0, printDecimalsY = 0;  // decimals of the analysed variables
};

// The dictionary numbers of the variables of X-list position x and Y-list
// position y; in keyboard mode, the two keyboard variables whatever x and y.
int pairVariableX(const core::ProgramState& st, int x);
int pairVariableY(const core::ProgramState& st, int y);

// False for a pair whose cases are not read: a variable that is not numeric
// (with string variables allowed: a memo field).
bool pairReadable(const core::ProgramState& st, int x, int y);

// A pair of variables by their places in the X and Y lists.
struct ListPair {
  int x, y;
};

// The slots of a pair's two variables in a row of the case block, and their
// own missing values.
struct PairSlots {
  size_t x, y;
  double xMissing, yMissing;
};

inline PairSlots pairSlotsOf(const core::ProgramState& st, ListPair p) {
  const auto& d = st.data;
  const int vx = d.xList.vars[size_t(p.x)], vy = d.yList.vars[size_t(p.y)];
  return {size_t(vx), size_t(vy), d.dict.variables[size_t(vx)].missingValue,
          d.dict.variables[size_t(vy)].missingValue};
}

// The slot of a variable of the X or Y list and its own missing value.
struct ListSlot {
  size_t slot;
  double missing;
};

// Every variable of the X list and the Y list, once each: under listwise
// deletion a case enters when none of them is missing in its row.
std::vector<ListSlot> listSlotsOf(const core::ProgramState& st);

// Whether no slot's value is missing in a row of BlockRows.
inline bool isRowComplete(const char* row, const std::vector<ListSlot>& slots) {
  for (const ListSlot& s : slots)
    if (isMissingFor(valueInRow(row, s.slot), s.missing)) return false;
  return true;
}

template <size_t N>
std::array<PairSlots, N> pairSlotsOf(const core::ProgramState& st,
                                     const std::array<ListPair, N>& pairs) {
  std::array<PairSlots, N> slots;
  for (size_t k = 0; k < N; ++k) slots[k] = pairSlotsOf(st, pairs[k]);
  return slots;
}

inline std::vector<PairSlots> pairSlotsOf(const core::ProgramState& st,
                                          const std::vector<ListPair>& pairs) {
  std::vector<PairSlots> slots;
  for (const ListPair& p : pairs) slots.push_back(pairSlotsOf(st, p));
  return slots;
}

// Walks the pairs of several list pairs in one reading of the cases:
// visit(k, case number, x value, y value) for pair k of `pairs` and each
// selected case complete for it, in the data set's order, until a visit
// returns false (the case number counts from 1 and leaves out deleted
// records; in keyboard mode it is the row); oneMissing(k) for a keyboard row
// that has only one of pair k's two values. Keyboard data are not filtered by
// the selection.
template <class Pairs, class Visit, class OneMissing>
void forEachValidPairOf(core::ProgramState& st, const Pairs& pairs, Visit&& visit,
                        OneMissing&& oneMissing) {
  auto& d = st.data;
  if (st.keyboardMode) {
    for (int r = 1; r <= core::keyboardRows; ++r)
      for (size_t k = 0; k < pairs.size(); ++k) {
        const int vx = pairVariableX(st, pairs[k].x), vy = pairVariableY(st, pairs[k].y);
        const double a = d.keyboard.rows[size_t(r)][size_t(vx - core::keyboardVar1)];
        const double b = d.keyboard.rows[size_t(r)][size_t(vy - core::keyboardVar1)];
        const bool ma = a == core::systemMissing, mb = b == core::systemMissing;
        if (!ma && !mb) {
          if (!visit(k, int32_t(r), a, b)) return;
        } else if (ma != mb) {
          oneMissing(k);
        }
      }
    return;
  }
  // Under listwise deletion a case enters every pair or none: its lists are
  // looked at once, not once for each pair; so is the one pair of a reading
  // under pairwise deletion.
  const bool listwise = !st.options.missingPairwise;
  // Each pair's slots and missing values, taken once rather than for every
  // case (a visit could change them, as far as the compiler knows).
  auto slots = pairSlotsOf(st, pairs);
  const bool eachPair = !listwise && slots.size() > 1;
  std::vector<ListSlot> lists;
  if (listwise) {
    lists = listSlotsOf(st);
  } else if (slots.size() == 1) {
    lists = {{slots[0].x, slots[0].xMissing}, {slots[0].y, slots[0].yMissing}};
  }
  forEachSelectedCase(st, [&](const char* row, int r) {
    if (!isRowComplete(row, lists)) return true;
    // A row's case number counts the cases read before its block and the
    // rows before it, leaving out deleted records.
    const auto& block = d.block;
    const int32_t number = block.casesRead - block.deletedSkipped - block.rowsFilled + r;
    for (size_t k = 0; k < slots.size(); ++k) {
      const PairSlots& p = slots[k];
      const double a = valueInRow(row, p.x), b = valueInRow(row, p.y);
      if ((!eachPair || (!isMissingFor(a, p.xMissing) && !isMissingFor(b, p.yMissing))) &&
          !visit(k, number, a, b))
        return false;
    }
    return true;
  });
}

// Walks the pairs of X-list position x and Y-list position y: visit(case
// number, x value, y value) and oneMissing() as forEachValidPairOf does for
// one pair.
template <class Visit, class OneMissing>
void forEachValidPair(core::ProgramState& st, int x, int y, Visit&& visit,
                      OneMissing&& oneMissing) {
  forEachValidPairOf(
      st, std::array<ListPair, 1>{{{x, y}}},
      [&](size_t, int32_t number, double a, double b) { return visit(number, a, b); },
      [&](size_t) { oneMissing(); });
}

// A valid pair and its case number.
struct PairValue {
  int32_t caseNumber;
  double x, y;
};

// Takes the valid pairs a batch at a time, in the data set's order: an
// accumulator keeps its running sums in registers through a batch instead of
// storing and reloading them for every pair.
using PairBatchVisit = std::function<void(std::span<const PairValue>)>;

// Adds a batch of pairs to an accumulator through a local copy of it, which
// the compiler can hold in registers: add(accumulator, x, y) for each pair.
template <class Accumulator, class Add>
void addBatch(Accumulator& accumulator, std::span<const PairValue> pairs, Add&& add) {
  Accumulator local = accumulator;
  for (const PairValue& p : pairs) add(local, p.x, p.y);
  accumulator = local;
}

// Shows WAIT in the activity indicator, as a pair's reading ends.
void showPairWait(core::ProgramState& st);

// Reads the pair's cases once, handing the valid pairs to visit a batch at a
// time, and returns the tally; nothing is read from a pair that is not readable
// (and the indicator is left alone). The walk stops with the abort flag
// (Escape), as the collection does; the activity indicator says WAIT at its end.
PairTally streamPairBatches(core::ProgramState& st, int x, int y, const PairBatchVisit& visit);

// Hands the same pairs again, in the same order and in batches, to a visitor
// (a second pass for what needs the first pass's results, such as residuals).
using PairWalk = std::function<void(const PairBatchVisit&)>;

// visit(case number, x value, y value) for each pair a walk hands.
template <class Visit>
void forEachPairOfWalk(const PairWalk& walk, Visit&& visit) {
  walk([&](std::span<const PairValue> batch) {
    for (const PairValue& p : batch) visit(p.caseNumber, p.x, p.y);
  });
}

// A procedure that accumulates while its pair's cases are read: `add` takes
// every valid pair, a batch at a time, `write` computes and reports once the
// heading and the checks are written. Made afresh for every pair.
struct PairAccumulation {
  PairBatchVisit add;
  std::function<void(core::ProgramState&, const PairTally&, const PairWalk&)> write;
};
using StreamedProcedure = PairAccumulation (*)(core::ProgramState&);

// The tally of the pairs collected into the value store.
PairTally tallyOfStore(const core::ValueStore& store);

// Hands the store's pairs to visit a batch at a time: entry k with
// caseNumbers[k - 1], or with k when there are fewer numbers.
void walkStoreBatches(const core::ValueStore& store, const std::vector<int32_t>& caseNumbers,
                      const PairBatchVisit& visit);

}  // namespace data
