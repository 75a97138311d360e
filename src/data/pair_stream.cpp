#include "data/pair_stream.h"

#include "report/indicator.h"

namespace data {

int pairVariableX(const core::ProgramState& st, int x) {
  return st.data.xList.vars[size_t(st.keyboardMode ? 1 : x)];
}

int pairVariableY(const core::ProgramState& st, int y) {
  return st.data.yList.vars[size_t(st.keyboardMode ? 1 : y)];
}

bool pairReadable(const core::ProgramState& st, int x, int y) {
  const auto& vars = st.data.dict.variables;
  const uint8_t tx = vars[size_t(pairVariableX(st, x))].type;
  const uint8_t ty = vars[size_t(pairVariableY(st, y))].type;
  return (core::isNumericType(tx) && core::isNumericType(ty)) ||
         (st.stringVariablesAllowed && tx != core::TypeMemo && ty != core::TypeMemo);
}

void showPairWait(core::ProgramState& st) { report::showBusyIndicator(st, "WAIT  "); }

PairTally streamPairs(core::ProgramState& st, int x, int y, const PairVisit& visit) {
  PairTally t;
  const auto& vars = st.data.dict.variables;
  if (!pairReadable(st, x, y)) return t;
  forEachValidPair(
      st, x, y,
      [&](int32_t number, double a, double b) {
        ++t.pairs;
        visit(number, a, b);
        return true;
      },
      [&] { ++t.sysMissingCount; });
  showPairWait(st);
  t.printDecimalsX = vars[size_t(pairVariableX(st, x))].decimals;
  t.printDecimalsY = vars[size_t(pairVariableY(st, y))].decimals;
  return t;
}

PairTally tallyOfStore(const core::ValueStore& store) {
  return {store.pairCount(), store.sysMissingCount, store.printDecimalsX, store.printDecimalsY};
}

void walkStore(const core::ValueStore& store, const std::vector<int32_t>& caseNumbers,
               const PairVisit& visit) {
  for (int32_t k = 1; k <= store.pairCount(); ++k) {
    const core::ValueEntry& e = store.at(k);
    visit(size_t(k) <= caseNumbers.size() ? caseNumbers[size_t(k - 1)] : k, e.first, e.second);
  }
}

}  // namespace data
