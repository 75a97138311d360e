#include "app/runner.h"

#include "data/value_store.h"
#include "report/report_writer.h"
#include "ui/dialog.h"
#include "ui/menu_bar.h"

namespace app {

void runPairs(core::ProgramState& st, const CommandSpec& command) {
  runPairs(st, command, command.run);
}

void runPairs(core::ProgramState& st, const CommandSpec& command, const PairProcedure& procedure) {
  if (command.firstField != 0) {
    ui::runOptionDialog(st, command.firstField, command.lastField);
  } else {
    st.dialogCancelled = false;
    ui::restoreMenuScreen(st);
  }
  if (st.dialogCancelled) return;
  // Set before the first collection, so the first pair admits strings too.
  if (command.stringsAdmitted) st.stringVariablesAllowed = true;
  st.data.store.runColumn = command.runColumn;
  st.data.store.runDifferences = command.runDifferences;
  const std::string title = command.title, joiner = command.joiner;
  const auto& d = st.data;
  for (int x = 1; x <= d.xList.count; ++x) {
    for (int y = 1; y <= d.yList.count; ++y) {
      if (st.abortFlag) continue;
      st.run.pairX = int16_t(x);
      st.run.pairY = int16_t(y);
      data::collectPairs(st, x, y);
      report::writeReport(st, title);
      data::writePairHeading(st, d.yList.vars[size_t(y)], d.xList.vars[size_t(x)], joiner);
      if (data::checkPair(st, x, y)) {
        data::writeSelectionHeader(st);
        if (procedure) procedure(st);
      }
      data::releaseProcedureMemory(st);
      report::reportEnd(st);
    }
  }
  st.data.store.runColumn = 0;
  st.data.store.runDifferences = false;
}

}  // namespace app
