// The univariate simulation of keyboard data takes the marked keyboard
// variables, not the variables still marked in a data set opened before.
#include <gtest/gtest.h>

#include <string>

#include "../support/analysis_fixture.h"
#include "data/dictionary.h"
#include "simulation/simulation_commands.h"

namespace {

// 2, 4, 4, 4, 5, 5, 7, 9 typed for KEYBRD1: the observed mean is 5 (by hand).
TEST(UnivariateSimulation, KeyboardDataRunOnTheKeyboardVariable) {
  testing_support::AnalysisFixture fx({"OLDFILE"});
  core::ProgramState& st = *fx.st;
  st.data.dict.variables[1].mark = 'x';  // left from the file
  st.keyboardMode = true;
  st.dataSetOpen = false;
  const double typed[] = {2, 4, 4, 4, 5, 5, 7, 9};
  for (int r = 1; r <= 8; ++r) st.data.keyboard.rows[size_t(r)][0] = typed[r - 1];
  st.data.dict.variables[core::keyboardVar1].mark = 'x';
  data::buildVarLists(st);
  auto& o = st.options;
  o.simUnivariateEstimator = 21;
  o.simSamplings = 20;
  o.simSampleSize = 0;
  o.simSeed = 12345;
  o.simDescriptive = o.simConfidence = o.simPercentiles = o.simHistogram = 0;
  o.simRejectionRate = 0;
  simulation::runUnivariateSimulation(st);
  const std::string r = fx.report();
  EXPECT_NE(r.find("UNIVARIATE SIMULATION: KEYBRD1"), std::string::npos) << r;
  EXPECT_NE(r.find("Mean =   5.0000"), std::string::npos) << r;
  EXPECT_EQ(r.find("OLDFILE"), std::string::npos) << r;
}

}  // namespace
