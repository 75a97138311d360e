// The dialog loop: navigation, leaving, copying back, chaining, golden screens
// of every dialog as it opens with the shipped option file, and the entry-mode list.
#include <gtest/gtest.h>

#include "../support/golden.h"
#include "app/command_table.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/constants.h"
#include "data/dictionary.h"
#include "dialog_harness.h"
#include "ui/dialog.h"
#include "ui/dialog_table.h"
#include "ui/editors.h"

namespace {

using dialog_testing::Harness;
namespace fs = std::filesystem;

struct Dialog {
  const char* name;  // of its golden screen
  int command;       // the command that opens it
  int first, last;
};

// The golden name of each command's dialog; the field ranges come from the
// command table. Field 19 is opened by saving keyboard data, not by a command row.
std::vector<Dialog> dialogList() {
  const std::pair<const char*, int> names[] = {
      {"io_options", 102},   {"crosstab", 303},      {"selection", 202},   {"wilcoxon", 502},
      {"mann_whitney", 501}, {"frequencies", 302},   {"median", 507},      {"sign", 503},
      {"npar_matrix", 508},  {"ttest", 402},         {"correlation", 403}, {"oneway", 401},
      {"sim_univariate", 601}, {"sim_bivariate", 602}, {"sim_random", 603}, {"moses", 505},
      {"regression", 404},   {"kolmogorov", 504},    {"kruskal", 506},
  };
  std::vector<Dialog> out{{"keyboard_file", 103, 19, 19}};
  for (const auto& [name, code] : names) {
    const app::CommandSpec* c = app::findCommand(code);
    out.push_back({name, code, c ? c->firstField : 0, c ? c->lastField : 0});
  }
  return out;
}
const std::vector<Dialog> dialogs = dialogList();

// A command's first field starts a dialog row (else nothing would be drawn),
// and every dialog row is opened by a command or by saving keyboard data.
TEST(DialogGoldenList, CommandsAndDialogRowsAgree) {
  for (const app::CommandSpec& c : app::commandTable()) {
    if (c.firstField != 0) {
      EXPECT_NE(ui::optionDialog(c.firstField), nullptr) << c.code;
    }
  }
  for (const ui::OptionDialog& d : ui::dialogTable()) {
    bool opened = d.first == 19;
    for (const app::CommandSpec& c : app::commandTable())
      opened = opened || c.firstField == d.first;
    EXPECT_TRUE(opened) << d.name;
  }
}

// The screen as the dialog stands when its first field waits for a key.
std::string openedScreen(const Dialog& d) {
  Harness h("<F1><Esc>");
  h.state().commandCode = core::CommandCode(d.command);
  ui::runOptionDialog(h.state(), d.first, d.last);
  EXPECT_EQ(h.hotKeyScreens.size(), 1u);
  return h.hotKeyScreens.empty() ? "" : h.hotKeyScreens[0];
}

class DialogGolden : public ::testing::TestWithParam<Dialog> {};

// The goldens were written with ORDINEX_UPDATE_GOLDEN=1 and checked against the
// layout templates by eye; DialogLayout in option_fields_test checks every value's
// place against the field table independently.
TEST_P(DialogGolden, OpensAsTheGoldenScreen) {
  const Dialog& d = GetParam();
  testing_support::expectGolden(
      std::string(ORDINEX_SOURCE_DIR) + "/tests/ui/golden/dialog_" + d.name + ".txt",
      openedScreen(d));
}

INSTANTIATE_TEST_SUITE_P(Every, DialogGolden, ::testing::ValuesIn(dialogs),
                         [](const auto& info) { return std::string(info.param.name); });

// The field under way when F1 was pressed, in order.
std::vector<int> fieldsAtF1(const std::string& keys, int first, int last,
                            core::OptionSet* edit = nullptr, int command = 0) {
  Harness h(keys);
  auto& st = h.state();
  st.commandCode = core::CommandCode(command);
  if (edit) st.options = *edit;
  std::vector<int> fields;
  st.dialogHotKeyHook = [&](int, int, int) { fields.push_back(st.ui.dialog.currentField); };
  ui::runOptionDialog(st, first, last);
  return fields;
}

TEST(DialogNavigation, WrapsBothWays) {
  // Crosstab 13..18: Up from the first field goes to the last; Enter there to the first.
  EXPECT_EQ(fieldsAtF1("<Up><F1><Enter><F1><Shift-Tab><F1><Esc>", 13, 18),
            (std::vector<int>{18, 13, 18}));
  // Tab, Enter and Down all move on; Backspace leaves a toggle and moves on too.
  EXPECT_EQ(fieldsAtF1("<Tab><F1><Backspace><F1><Down><F1><Esc>", 60, 63),
            (std::vector<int>{61, 62, 63}));
}

TEST(DialogNavigation, OnlyEscapeAndF10Leave) {
  Harness h("<Enter><Enter><Enter><Enter><Enter><Tab><Down><Enter><Enter>");
  EXPECT_THROW(ui::runOptionDialog(h.state(), 91, 94), platform::InputEnded);
}

TEST(DialogNavigation, PairedTTestSkipsTheGroupFields) {
  core::OptionSet o = dialog_testing::shippedOptions();
  o.ttestIndependent = 0;
  EXPECT_EQ(fieldsAtF1("<Enter><F1><Enter><F1><Esc>", 55, 58, &o),
            (std::vector<int>{58, 55}));
  // Choosing "Independent" in the dialog opens them at once.
  EXPECT_EQ(fieldsAtF1("i<F1><Esc>", 55, 58, &o), (std::vector<int>{56}));
  o.ttestIndependent = 1;
  EXPECT_EQ(fieldsAtF1("<Enter><F1><Enter><F1><Esc>", 55, 58, &o),
            (std::vector<int>{56, 57}));
}

TEST(DialogNavigation, MovingBackPassesOverFieldsTheSameWay) {
  // Paired t-test: Up from Direction goes back over the group fields to Design.
  core::OptionSet o = dialog_testing::shippedOptions();
  o.ttestIndependent = 0;
  EXPECT_EQ(fieldsAtF1("<Enter><F1><Up><F1><Shift-Tab><F1><Esc>", 55, 58, &o),
            (std::vector<int>{58, 55, 58}));
  // Mann-Whitney 30..33 ends in a field without an editor: Up from the first
  // field reaches the last one that edits.
  EXPECT_EQ(fieldsAtF1("<Up><F1><Esc>", 30, 33), (std::vector<int>{32}));
}

TEST(DialogNavigation, ARangeWithNothingToEditEndsAtOnce) {
  Harness h("");
  auto& st = h.state();
  st.options.ttestIndependent = 0;
  ui::runOptionDialog(st, 56, 57);
  ui::runOptionDialog(st, 33, 33);
  EXPECT_FALSE(st.dialogCancelled);
  EXPECT_TRUE(st.screen.boxes.empty());
}

TEST(DialogExit, EscapeLeavesTheOptionsAndF10KeepsTheEdits) {
  // Frequencies: Table No, Sort by Frequencies, Bar chart Yes.
  const std::string edits = "nfy";
  for (bool accept : {false, true}) {
    Harness h(edits + (accept ? "<F10>" : "<Esc>"));
    auto& st = h.state();
    const core::OptionSet before = st.options;
    ui::runOptionDialog(st, 34, 45);
    EXPECT_EQ(st.dialogCancelled, !accept);
    if (accept) {
      EXPECT_EQ(st.options.freqTable, 0);
      EXPECT_EQ(st.options.freqSortBy, 1);
      EXPECT_EQ(st.options.freqBarChart, 1);
    } else {
      EXPECT_EQ(std::memcmp(&before, &st.options, sizeof before), 0);
    }
    EXPECT_TRUE(st.screen.boxes.empty());
    EXPECT_EQ(st.ui.dialog.lastKey, ' ');
  }
}

TEST(DialogExit, EscapeInATextFieldAfterTypingCancels) {
  Harness h("<Down><Down>ZZ<Esc>");
  auto& st = h.state();
  ui::runOptionDialog(st, 13, 18);
  EXPECT_TRUE(st.dialogCancelled);
  EXPECT_EQ(st.options.crosstabContentList.str(), "COUNT");
}

TEST(DialogExit, ClosesOnlyItsOwnWindow) {
  Harness h("<F10>");
  auto& st = h.state();
  screen::openBox(st.screen, 1, 1, 10, 5, 0, 7, 1);
  ui::runOptionDialog(st, 49, 49);
  EXPECT_EQ(st.screen.boxes.size(), 1u);
}

TEST(SimulationDialog, SecondDialogFollowsTheEstimator) {
  struct Case {
    int estimator;
    int secondFirst;  // 0: none
  } cases[] = {{12, 55}, {14, 55}, {15, 55}, {13, 65}, {16, 30}, {19, 101}, {20, 46}, {1, 0}};
  for (const auto& c : cases) {
    core::OptionSet o = dialog_testing::shippedOptions();
    o.simEstimator = uint8_t(c.estimator);
    Harness h("<F10><F1><F10>");
    auto& st = h.state();
    st.options = o;
    st.commandCode = 602;
    std::vector<int> fields;
    st.dialogHotKeyHook = [&](int, int, int) { fields.push_back(st.ui.dialog.currentField); };
    if (c.secondFirst) {
      ui::runOptionDialog(st, 70, 86);
      EXPECT_EQ(fields, std::vector<int>{c.secondFirst}) << c.estimator;
      EXPECT_TRUE(st.screen.boxes.empty());
    } else {
      ui::runOptionDialog(st, 70, 86);
      EXPECT_TRUE(fields.empty());
    }
  }
}

TEST(SimulationDialog, UnivariateOpensNoSecondDialog) {
  Harness h("<F10>");
  auto& st = h.state();
  st.options.simEstimator = 16;
  st.commandCode = 601;
  ui::runOptionDialog(st, 70, 84);
  EXPECT_FALSE(st.dialogCancelled);
  EXPECT_TRUE(st.screen.boxes.empty());
}

TEST(SimulationDialog, EscapeOpensNoSecondDialog) {
  Harness h("<Esc>");
  auto& st = h.state();
  st.options.simEstimator = 16;
  st.commandCode = 603;
  ui::runOptionDialog(st, 70, 86);
  EXPECT_TRUE(st.dialogCancelled);
  EXPECT_TRUE(st.screen.boxes.empty());
}

TEST(SimulationDialog, UnivariateEditsTheUnivariateEstimator) {
  // Field 73 lists entries 21..27 for the univariate simulation.
  Harness h("<Down><Down><Down><Right><Down><Down><Enter><F10>");
  auto& st = h.state();
  st.commandCode = 601;
  ui::runOptionDialog(st, 70, 84);
  EXPECT_EQ(st.options.simUnivariateEstimator, 23);
  EXPECT_EQ(st.options.simEstimator, 1);
}

struct SelectionFixture : Harness {
  explicit SelectionFixture(const std::string& keys) : Harness(keys) {
    auto& d = st->data.dict;
    d.variables[1].name = "AGE";
    d.variables[2].name = "SEX";
    d.recordWidth = 2;
    st->dataSetOpen = true;
  }
};

TEST(SelectionDialog, UnknownNameIsRefusedAndEditedAgain) {
  SelectionFixture h("<Enter>ZZZ<Enter><Esc><F1><Del><Del><Del>AGE<F10>");
  auto& st = h.state();
  std::vector<int> fields;
  st.dialogHotKeyHook = [&](int, int, int) { fields.push_back(st.ui.dialog.currentField); };
  ui::runOptionDialog(st, 20, 27);
  EXPECT_TRUE(h.sawText("Illegal variable name"));
  EXPECT_EQ(fields, std::vector<int>{21});
  EXPECT_EQ(st.options.cond1VarName.str(), "AGE");
  EXPECT_EQ(st.options.cond1Variable, 1);
}

TEST(SelectionDialog, RefusedNameIsEditedAgainWhicheverKeyLeftIt) {
  // Up and F10 after an unknown name stay in the field as Enter does.
  for (const char* leave : {"<Up>", "<F10>", "<Shift-Tab>"}) {
    SelectionFixture h(std::string("<Enter>ZZZ") + leave + "<Enter><F1><Esc>");
    auto& st = h.state();
    std::vector<int> fields;
    st.dialogHotKeyHook = [&](int, int, int) { fields.push_back(st.ui.dialog.currentField); };
    ui::runOptionDialog(st, 20, 27);
    EXPECT_TRUE(h.sawText("Illegal variable name")) << leave;
    EXPECT_EQ(fields, std::vector<int>{21}) << leave;
    EXPECT_TRUE(st.dialogCancelled) << leave;
  }
}

TEST(SelectionDialog, F10ChecksEveryConditionFieldAsTabDoes) {
  // Names and values the data set does not know, left from another data set: F10
  // on the switch stops at the first such field with its error, which is then
  // edited as after Tab.
  const struct {
    const char* name1;
    const char* value1;
    const char* name2;
    int field;
    const char* message;
  } cases[] = {
      {"ZZZ", "1", "", 21, "Illegal variable name"},
      {"SEX", "ONE", "", 23, "Illegal variable name or illegal value"},
      {"SEX", "1", "WEIGHT", 25, "Illegal variable name"},
  };
  for (const auto& c : cases) {
    SelectionFixture h("<F10><Esc><F1><Esc>");
    auto& st = h.state();
    st.options.cond1VarName.set(c.name1);
    st.options.cond1Operator.set("=");
    st.options.cond1Value.set(c.value1);
    st.options.cond2VarName.set(c.name2);
    std::vector<int> fields;
    st.dialogHotKeyHook = [&](int, int, int) { fields.push_back(st.ui.dialog.currentField); };
    ui::runOptionDialog(st, 20, 27);
    EXPECT_TRUE(h.sawText(c.message)) << c.field;
    EXPECT_EQ(fields, std::vector<int>{c.field});
  }
  // Fields that all pass leave at once, resolved.
  SelectionFixture h("y<Up><F10>");
  auto& st = h.state();
  st.options.cond1VarName.set("SEX");
  st.options.cond1Operator.set("=");
  st.options.cond1Value.set("AGE");
  ui::runOptionDialog(st, 20, 27);
  EXPECT_FALSE(st.dialogCancelled);
  EXPECT_FALSE(h.sawText("Illegal"));
  EXPECT_EQ(st.options.cond1Variable, 2);
  EXPECT_EQ(st.options.cond1ValueVariable, 1);
}

TEST(SelectionDialog, ConditionTypedOnTheSwitchIsNotLostUnseen) {
  // "SEX = 1" typed on the switch: S brings up where the condition goes, and
  // the key after it closes the message (E, then " ", " " and F10 alike).
  SelectionFixture h("SEX = 1<F10><F10>");
  auto& st = h.state();
  ui::runOptionDialog(st, 20, 27);
  EXPECT_TRUE(h.sawText("Selection takes Y or N; type the condition below"));
  EXPECT_EQ(st.run.selectionOn, 0);
  EXPECT_EQ(st.options.cond1VarName.str(), "");
}

TEST(SelectionDialog, SwitchChangesAtOnceEvenOnEscape) {
  SelectionFixture h("y<Down>age<Esc>");
  auto& st = h.state();
  ui::runOptionDialog(st, 20, 27);
  EXPECT_TRUE(st.dialogCancelled);
  EXPECT_EQ(st.run.selectionOn, 1);
  EXPECT_EQ(st.options.cond1VarName.str(), "");
}

TEST(SelectionDialog, OperatorTakesOnlyItsCharacters) {
  SelectionFixture h("<Enter>sex<Enter>a>=b<Enter>2<F10>");
  auto& st = h.state();
  ui::runOptionDialog(st, 20, 27);
  EXPECT_EQ(st.options.cond1Variable, 2);
  EXPECT_EQ(st.options.cond1Operator.str(), ">=");
  EXPECT_EQ(st.options.cond1ValueVariable, -1);
}

TEST(EntryModePick, PicksAndEscapeKeeps) {
  struct Case {
    bool keyboard;
    const char* keys;
    bool expected;
  } cases[] = {{false, "<Down><Enter>", true}, {true, "<Down><Enter>", false},
               {false, "<Down><Esc>", false}, {true, "<Enter>", true}};
  for (const auto& c : cases) {
    Harness h(c.keys);
    auto& st = h.state();
    data::setUpDataSet(st);
    st.keyboardMode = c.keyboard;
    ui::entryModePick(st);
    EXPECT_EQ(st.keyboardMode, c.expected) << c.keys;
    EXPECT_EQ(st.ui.menu.entries[11], c.expected ? "Entry: KEYBOARD" : "Entry: FILE    ");
    EXPECT_TRUE(st.screen.boxes.empty());
  }
}

TEST(EntryModePick, ListStandsBelowTheMenuItem) {
  Harness h("<Esc>");
  auto& st = h.state();
  ui::entryModePick(st);
  ASSERT_FALSE(h.screens.empty());
  // Frame from column 29, row 6; FILE preselected.
  std::istringstream in(h.screens[0]);
  std::string line;
  for (int r = 1; r <= 7; ++r) std::getline(in, line);
  EXPECT_NE(line.find("│ FILE     │"), std::string::npos) << h.screens[0];
}

}  // namespace
