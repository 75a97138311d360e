/*
 * Runs one procedure over every (x, y) pair of the chosen variable lists. runEveryPair shows the
 * command's option dialog, copies the command's run settings into the value store, visits the
 * pairs in the order the command picks and then resets those settings. For each pair, runPair
 * skips aborted and same-variable pairs, then either streams the pair into the command's
 * accumulation or collects it into the store, writes the title and heading and, when checkPair
 * passes, writes the result. readPair also gives back a walk that can hand the same pairs over a
 * second time; procedure memory is released after every pair.
 */
#include "app/runner.h"

#include <memory>
#include <vector>

#include "data/memory.h"
#include "data/pair_relay.h"
#include "data/value_store.h"
#include "report/report_writer.h"
#include "ui/dialog.h"
#include "ui/menu_bar.h"

namespace app {

namespace {

// Reads pair (x, y) for a streamed procedure; returns its tally and sets the
// walk that hands the pairs again.
data::PairTally readPair(core::ProgramState& st, int x, int y, const data::PairAccumulation& acc,
                         PairSource source, data::PairWalk& again) {
  // The walk captures st by reference and x and y by value, and streams the pair again on each
  // call.
  if (source == PairSource::Streamed) {
    // What the procedure takes from the budget is given back at the pair's end.
    st.memory.mark = data::takeHeapMark(st);
    again = [&st, x, y](const data::PairBatchVisit& visit) {
      data::streamPairBatches(st, x, y, visit);
    };
    return data::streamPairBatchesBeside(st, x, y, acc.add);
  }
  data::collectPairs(st, x, y);
  // The case numbers are shared so that they outlive this call for as long as any copy of the walk
  // exists.
  auto numbers = std::make_shared<std::vector<int32_t>>(data::pairCaseNumbers(st, x, y));
  again = [&st, numbers](const data::PairBatchVisit& visit) {
    data::walkStoreBatches(st.data.store, *numbers, visit);
  };
  // The first pass feeds the accumulation from the collected store; the tally then comes from the
  // store.
  data::walkStoreBatches(st.data.store, *numbers, acc.add);
  return data::tallyOfStore(st.data.store);
}

// One pair: the row's streamed procedure when `source` is given, else `procedure`
// on the collected pairs.
void runPair(core::ProgramState& st, const CommandSpec& command, const PairProcedure& procedure,
             const PairSource* source, int x, int y) {
  const auto& d = st.data;
  const int vx = d.xList.vars[size_t(x)], vy = d.yList.vars[size_t(y)];
  // After an abort, each remaining pair returns at once, so the loops in runEveryPair finish
  // without output.
  if (st.abortFlag || (command.skipSameVariable && vx == vy)) return;
  st.run.pairX = int16_t(x);
  st.run.pairY = int16_t(y);
  if (command.beforePair) command.beforePair(st);
  // Streaming needs both a source from runPairs and a stream function in the command; otherwise
  // the pair is collected.
  const bool streamed = source && command.stream;
  data::PairAccumulation acc;
  data::PairTally tally;
  data::PairWalk again;
  if (streamed) {
    acc = command.stream(st);
    tally = readPair(st, x, y, acc, *source, again);
  } else {
    data::collectPairs(st, x, y);
  }
  // titleOf lets the title depend on the current options; otherwise the fixed title is used.
  report::writeReport(st, command.titleOf ? command.titleOf(st.options) : command.title);
  data::writePairHeading(st, vy, vx, command.joiner);
  // The procedure or the writer runs only when checkPair accepts the pair; the heading has already
  // been written either way.
  if (data::checkPair(st, x, y)) {
    data::writeSelectionHeader(st);
    if (streamed) acc.write(st, tally, again);
    else if (procedure) procedure(st);
  }
  // Memory is released after each pair, whether it was written or refused.
  data::releaseProcedureMemory(st);
  report::reportEnd(st);
}

void runEveryPair(core::ProgramState& st, const CommandSpec& command,
                  const PairProcedure& procedure, const PairSource* source) {
  if (command.firstField != 0) {
    ui::runOptionDialog(st, command.firstField, command.lastField);
  } else {
    st.dialogCancelled = false;
    ui::restoreMenuScreen(st);
  }
  if (st.dialogCancelled) return;
  // Set before the first pair is read, so the first pair admits strings too.
  if (command.stringsAdmitted) st.stringVariablesAllowed = true;
  st.data.store.runColumn = command.runColumn;
  st.data.store.runDifferences = command.runDifferences;
  st.data.store.keep = command.groupsOf ? command.groupsOf(st.options) : core::GroupKeep{};
  st.data.store.runUnsorted = command.runUnsorted;
  const auto& d = st.data;
  // With yOuter, 2 x and 3 y variables give the order (1,1), (2,1), (1,2), and so on: x varies
  // fastest.
  const int outer = command.yOuter ? d.yList.count : d.xList.count;
  const int inner = command.yOuter ? d.xList.count : d.yList.count;
  for (int o = 1; o <= outer; ++o)
    for (int i = 1; i <= inner; ++i)
      runPair(st, command, procedure, source, command.yOuter ? i : o, command.yOuter ? o : i);
  // The store settings are reset after the loops so that later commands do not inherit them.
  st.data.store.runColumn = 0;
  st.data.store.runDifferences = false;
  st.data.store.keep = {};
  st.data.store.runUnsorted = false;
}

}  // namespace

// The streamed form uses the command's own run function as the procedure.
void runPairs(core::ProgramState& st, const CommandSpec& command, PairSource source) {
  runEveryPair(st, command, command.run, &source);
}

// No source is passed, so each pair is collected and given to `procedure`.
void runPairs(core::ProgramState& st, const CommandSpec& command, const PairProcedure& procedure) {
  runEveryPair(st, command, procedure, nullptr);
}

}  // namespace app
