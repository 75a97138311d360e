// Runs a pair procedure that accumulates as it reads on pairs a test put into
// the value store, as the pair runner does on collected pairs once the heading
// is written (no case is read).
#pragma once
#include "core/program_state.h"
#include "data/pair_stream.h"

namespace testing_support {

inline void runOnStoredPairs(core::ProgramState& st, data::StreamedProcedure procedure) {
  const core::ValueStore& store = st.data.store;
  const data::PairAccumulation acc = procedure(st);
  data::walkStoreBatches(store, {}, acc.add);
  acc.write(st, data::tallyOfStore(store),
            [&store](const data::PairBatchVisit& visit) { data::walkStoreBatches(store, {}, visit); });
}

}  // namespace testing_support
