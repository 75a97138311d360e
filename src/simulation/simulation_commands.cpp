#include "simulation/simulation_commands.h"

#include "data/analysis_checks.h"
#include "data/value_store.h"
#include "procedures/chosen_variables.h"
#include "report/report_writer.h"
#include "simulation/resampling.h"
#include "simulation/simulation_report.h"

namespace simulation {

void runUnivariateSimulation(core::ProgramState& st) {
  auto& d = st.data;
  const core::VarList xList = d.xList, yList = d.yList;
  for (int v : procedures::chosenVariables(d.dict, st.keyboardMode)) {
    if (st.dialogCancelled || st.abortFlag) break;
    // The variable stands alone as both X and Y of the only pair, so its run
    // takes all of its own valid values, whatever the other marked ones miss.
    d.xList.count = d.yList.count = 1;
    d.xList.vars[1] = int16_t(v);
    d.yList.vars[1] = int16_t(v);
    st.run.pairX = st.run.pairY = 1;
    data::collectPairs(st, 1, 1);
    const std::string label = v <= core::maxVariables ? d.dict.labels[size_t(v)] : std::string();
    report::writeReportLine(st, "UNIVARIATE SIMULATION: " + d.dict.variables[size_t(v)].name + " " +
                                    label);
    // As the pair runner: a string variable, Escape or a lack of memory during
    // the collection is reported instead of a run.
    if (data::checkPair(st, 1, 1)) {
      data::writeSelectionHeader(st);
      runSimulation(st, Univariate);
    }
    data::releaseProcedureMemory(st);
    report::reportEnd(st);
  }
  d.xList = xList;
  d.yList = yList;
}

void runBootstrapPair(core::ProgramState& st) { runSimulation(st, Bivariate); }
void runRandomPair(core::ProgramState& st) { runSimulation(st, RandomPairing); }

}  // namespace simulation
