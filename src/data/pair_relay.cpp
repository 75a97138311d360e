/*
 * Wraps a pair walk so that its batches go through a PairRelay on a second thread when
 * relayWorthwhile allows it, or straight to the visit otherwise.
 */
#include "data/pair_relay.h"

#include "data/case_lines.h"

namespace data {

bool relayWorthwhile(const core::ProgramState& st) {
  return !st.keyboardMode && st.data.dict.caseCount >= relayFromCases && conversionThreads() > 1;
}

void walkBeside(core::ProgramState& st, const PairWalk& walk, const PairBatchVisit& visit) {
  if (!relayWorthwhile(st)) {
    walk(visit);
    return;
  }
  PairRelay relay(visit);
  // Each batch is copied into the relay's ring; finish then hands the rest, joins the thread and
  // rethrows what the visit threw.
  walk([&relay](std::span<const PairValue> pairs) { relay.add(pairs); });
  relay.finish();
}

PairTally streamPairBatchesBeside(core::ProgramState& st, int x, int y,
                                  const PairBatchVisit& visit) {
  PairTally tally;
  walkBeside(
      st, [&](const PairBatchVisit& batches) { tally = streamPairBatches(st, x, y, batches); },
      visit);
  return tally;
}

}  // namespace data
