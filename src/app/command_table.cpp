#include "app/command_table.h"

#include "app/option_file.h"
#include "data/keyboard_file.h"
#include "procedures/association_matrix.h"
#include "procedures/correlation_matrix.h"
#include "procedures/crosstab.h"
#include "procedures/descriptives.h"
#include "procedures/frequencies.h"
#include "procedures/kolmogorov_smirnov.h"
#include "procedures/kruskal_wallis.h"
#include "procedures/mann_whitney.h"
#include "procedures/means_oneway.h"
#include "procedures/median_test.h"
#include "procedures/moses.h"
#include "procedures/regression.h"
#include "procedures/sign_test.h"
#include "procedures/signed_ranks.h"
#include "procedures/t_test.h"
#include "report/io_errors.h"
#include "simulation/simulation_commands.h"
#include "ui/dialog.h"
#include "ui/file_chooser.h"
#include "ui/keyboard_entry.h"
#include "ui/menu_bar.h"
#include "ui/variable_chooser.h"

namespace app {

namespace {

// A data file opened is the data analysed, whatever the entry mode was.
void openFile(core::ProgramState& st) {
  if (!ui::openFileCommand(st)) return;
  st.keyboardMode = false;
  ui::setEntryModeText(st, false);
}

// The main loop ends on this menu position. Typed data that were never saved
// would go with the program: a refusal leaves the menu on "save Keyboard".
void quit(core::ProgramState& st) {
  if (!st.data.keyboardUnsaved || !data::hasTypedValues(st.data.keyboard)) return;
  report::showErrorWindow(st, "Keyboard data not saved. Quit anyway (Y/N) ?");
  if (st.lastErrorKey == 'Y' || st.lastErrorKey == 'y') return;
  st.currentItem = 3;
  ui::restoreMenuScreen(st);
}
void saveOptions(core::ProgramState& st) { saveOptionSet(st); }

void chooseVariables(core::ProgramState& st) {
  if (st.dataSetOpen || st.keyboardMode) ui::chooseVariables(st);
  ui::restoreMenuScreen(st);
}

// The selection dialog only means something for an open data file.
void selection(core::ProgramState& st) {
  const CommandSpec& c = *findCommand(202);
  if (st.dataSetOpen) ui::runOptionDialog(st, c.firstField, c.lastField);
  else ui::restoreMenuScreen(st);
}

void entryMode(core::ProgramState& st) { ui::entryModePick(st); }

void meansOnly(core::ProgramState& st) { st.options.meansAsOneway = 0; }
void meansAsOneway(core::ProgramState& st) { st.options.meansAsOneway = 1; }

using K = CommandKind;
// The pair runner's loop of a row: which list is outer, and whether a variable
// meets itself.
constexpr bool xOuter = false, yOuter = true, skipSame = true;
// Beyond the memory budget the collected pairs go to disk sorted by this column
// (the value of a rank test, or for Wilcoxon the difference's magnitude).
// The median test replays the in-memory sort on the pairs as collected, so
// its runs keep that order (the column only says that they go to disk).
constexpr uint8_t inMemory = 0, sortedOnDiskBy2 = 2, inCaseOrderOnDisk = 2;

// clang-format off
constexpr CommandSpec table[] = {
  // code name                 kind           lists dialog     strings title / joiner
  {101, "Open file",          K::Action,     0,   0,   0,   false, "", "", nullptr, openFile},
  {102, "I/O options",        K::Action,     0,   1,  11,   false, "", "", nullptr, nullptr},
  {103, "save Keyboard",      K::Action,     0,   0,   0,   false, "", "", nullptr, ui::saveKeyboardData},
  {104, "Save options",       K::Action,     0,   0,   0,   false, "", "", nullptr, saveOptions},
  {105, "Quit",               K::Action,     0,   0,   0,   false, "", "", nullptr, quit},
  {201, "Choose X - Y",       K::Action,     0,   0,   0,   false, "", "", nullptr, chooseVariables},
  {202, "Selection",          K::Action,     0,  20,  27,   false, "", "", nullptr, selection},
  {203, "Keyboard entry",     K::Action,     0,   0,   0,   false, "", "", nullptr, ui::runKeyboardEntry},
  {204, "Entry mode",         K::Action,     0,   0,   0,   false, "", "", nullptr, entryMode},
  {301, "Descriptives",       K::WholeList,  1,   0,   0,   true,  "", "", nullptr, procedures::runDescriptives},
  {302, "Frequencies",        K::WholeList,  1,  34,  45,   true,  "", "", nullptr, procedures::runFrequencies},
  {303, "Crosstab",           K::PairRunner, 2,  13,  18,   true,  "CROSSTAB", "by ", nullptr, nullptr, inMemory, false, false, procedures::streamCrosstab},
  {304, "Means",              K::PairRunner, 2,   0,   0,   true,  "MEAN", "by ", meansOnly, nullptr, inMemory, false, false, procedures::streamMeansOneway, yOuter, skipSame, procedures::admitMeansStrings},
  {401, "Oneway",             K::PairRunner, 2,  65,  68,   true,  "ONEWAY", "by ", meansAsOneway, nullptr, inMemory, false, false, procedures::streamMeansOneway, yOuter, skipSame, procedures::admitMeansStrings},
  {402, "T-test",             K::PairRunner, 2,  55,  58,   false, "", "With ", nullptr, nullptr, inMemory, false, false, procedures::streamTTest, xOuter, skipSame, nullptr, procedures::tTestTitle},
  {403, "Correlation",        K::WholeList,  2,  60,  63,   false, "", "", nullptr, procedures::runCorrelationMatrix},
  {404, "Regression",         K::PairRunner, 2,  91,  94,   false, "REGRESSION", "With ", nullptr, nullptr, inMemory, false, false, procedures::streamRegression},
  {501, "Mann-Whitney",       K::PairRunner, 2,  30,  33,   false, "MANN-WHITNEY U - WILCOXON RANK SUM W TEST", "With ", nullptr, procedures::runMannWhitney, sortedOnDiskBy2, false, false, nullptr, xOuter, false, nullptr, nullptr, procedures::mannWhitneyGroups},
  {502, "Wilcoxon",           K::PairRunner, 2,  29,  29,   false, "WILCOXON MATCHED-PAIRS SIGNED-RANKS TEST", "With ", nullptr, procedures::runSignedRanks, sortedOnDiskBy2, true, false},
  {503, "Sign Test",          K::PairRunner, 2,  49,  49,   false, "SIGN TEST", "With ", nullptr, nullptr, inMemory, false, false, procedures::streamSignTest},
  {504, "Kolmogorov-Smirnov", K::PairRunner, 2,  95,  96,   false, "KOLMOGOROV-SMIRNOV", "With ", nullptr, procedures::runKolmogorovSmirnov},
  {505, "mOses Test",         K::PairRunner, 2,  88,  90,   false, "MOSES TEST OF EXTREME REACTIONS", "With ", nullptr, procedures::runMoses, sortedOnDiskBy2},
  {506, "kRuskal-wallis",     K::PairRunner, 2, 101, 102,   false, "KRUSKAL-WALLIS 1-WAY ANOVA", "by ", nullptr, procedures::runKruskalWallis, sortedOnDiskBy2, false, false, nullptr, xOuter, false, nullptr, nullptr, procedures::kruskalWallisGroups},
  {507, "meDian test",        K::PairRunner, 2,  46,  48,   false, "MEDIAN TEST", "With ", nullptr, procedures::runMedianTest, inCaseOrderOnDisk, false, true},
  {508, "Npar Matrix",        K::WholeList,  2,  50,  53,   false, "", "", nullptr, procedures::runAssociationMatrix},
  {601, "Univariate",         K::WholeList,  1,  70,  84,   false, "", "", nullptr, simulation::runUnivariateSimulation},
  {602, "Bivariate",          K::PairRunner, 2,  70,  86,   false, "BOOTSTRAP SIMULATION", "With ", nullptr, simulation::runBootstrapPair},
  {603, "Random",             K::PairRunner, 2,  70,  86,   false, "RANDOM RESAMPLING SIMULATION", "With ", nullptr, simulation::runRandomPair},
};
// clang-format on

}  // namespace

std::span<const CommandSpec> commandTable() { return table; }

const CommandSpec* findCommand(int code) {
  for (const CommandSpec& c : table)
    if (c.code == code) return &c;
  return nullptr;
}

}  // namespace app
