#include "ui/variable_chooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/analysis_fixture.h"

namespace {

using testing_support::AnalysisFixture;

std::vector<std::string> numberedNames(int n) {
  std::vector<std::string> names;
  for (int v = 1; v <= n; ++v) names.push_back("V" + std::to_string(v));
  return names;
}

std::vector<int16_t> listOf(const core::VarList& l) {
  return std::vector<int16_t>(l.vars.begin() + 1, l.vars.begin() + 1 + l.count);
}

std::string marks(const core::ProgramState& st, int from, int to) {
  std::string m;
  for (int v = from; v <= to; ++v) m += st.data.dict.variables[size_t(v)].mark;
  return m;
}

TEST(VariableChooser, MarksMakeTheLists) {
  AnalysisFixture f({"A", "B", "C"}, "xz<Enter>");
  ui::chooseVariables(*f.st);
  EXPECT_EQ(listOf(f.st->data.xList), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(listOf(f.st->data.yList), (std::vector<int16_t>{2}));
  EXPECT_EQ(f.st->screen.boxes.size(), 0u);
}

TEST(VariableChooser, MarkingKeysOverAllVariables) {
  struct Case {
    const char* keys;
    const char* before;
    const char* after;
  } cases[] = {
      {"<Ctrl-Y><Esc>", "xz  ", "yyyy"},
      {"<Ctrl-X><Ctrl-Z><F10>", "    ", "zzzz"},
      {"<Shift-F3><Esc>", "xyz ", "yxz "},
      {"<Ctrl-Space><Esc>", "xyz ", "    "},
      {"<Space>Y<Esc>", "xxxx", " yxx"},  // Space clears and moves on; capitals mark too
      {"<Del>y<Esc>", "xxxx", "yxxx"},    // Del stays on the entry
  };
  for (const Case& c : cases) {
    AnalysisFixture f({"A", "B", "C", "D"}, c.keys);
    for (int v = 1; v <= 4; ++v) f.st->data.dict.variables[size_t(v)].mark = c.before[v - 1];
    ui::chooseVariables(*f.st);
    EXPECT_EQ(marks(*f.st, 1, 4), c.after) << c.keys;
  }
}

TEST(VariableChooser, CtrlYOnThirtyVariablesEmptiesTheXList) {
  AnalysisFixture f(numberedNames(30), "x<Ctrl-Y><Esc>");
  ui::chooseVariables(*f.st);
  EXPECT_EQ(marks(*f.st, 1, 30), std::string(30, 'y'));
  EXPECT_EQ(f.st->data.xList.count, 0);
  EXPECT_EQ(f.st->data.yList.count, 30);
}

TEST(VariableChooser, CursorMoves) {
  // 20 entries: rows of 6, the fourth row holds 19 and 20. The variable marked
  // is where the keys leave the cursor.
  struct Case {
    const char* keys;
    int marked;
  } cases[] = {
      {"<Left>", 20},                      // from the first entry to the last
      {"<Right><Right><Right><Right><Right><Right>", 7},
      {"<Up>", 18},                        // column 1: bottom of the last column
      {"<Right><Right><Up>", 20},          // column 3 top: bottom of column 2
      {"<Down><Down><Down>", 19},
      {"<Down><Down><Down><Down>", 2},     // nothing below 19: top of column 2
      {"<Left><Left><Left><Down>", 1},     // from 18 at the bottom of column 6
      {"<Down><Right><Home>", 1},
  };
  for (const Case& c : cases) {
    AnalysisFixture f(numberedNames(20), std::string(c.keys) + "x<Esc>");
    ui::chooseVariables(*f.st);
    EXPECT_EQ(listOf(f.st->data.xList), (std::vector<int16_t>{int16_t(c.marked)})) << c.keys;
  }
  // A page of four entries: Down from the last goes back to the first column;
  // x moves on to 2, where Down finds nothing below and goes to the top of column 3.
  AnalysisFixture f(numberedNames(4), "<Right><Right><Right><Down>x<Down>x<Esc>");
  ui::chooseVariables(*f.st);
  EXPECT_EQ(listOf(f.st->data.xList), (std::vector<int16_t>{1, 3}));
}

TEST(VariableChooser, PagesOf108) {
  AnalysisFixture f(numberedNames(120), "<PgDn><PgDn><Left>x<PgUp><Esc>");
  ui::chooseVariables(*f.st);
  const auto& t = f.terminal;
  // The double frame from row 2 with its dividing line at row 21.
  EXPECT_EQ(t.text(0, 2, 1, 1) + t.text(0, 21, 1, 2) + t.text(0, 21, 80, 1) + t.text(0, 25, 80, 1),
            "\xC9\xCC\xCD\xB9\xBC");
  // Page 1: entry 108 at column 6, row 18; only PgDn offered.
  EXPECT_EQ(t.text(0, 3, 3, 11), "  V1       ");
  EXPECT_EQ(t.text(0, 20, 68, 11), "  V108     ");
  EXPECT_EQ(t.text(0, 21, 68, 11), "\xCD\xCD\xCD\xCD\xCD PgDn ");
  // Page 2 holds positions 109 to 120; the rest of its grid is blank.
  EXPECT_EQ(t.text(1, 3, 3, 24), "  V109     " "  " "  V110     ");
  EXPECT_EQ(t.text(1, 4, 68, 11), "  V120     ");
  EXPECT_EQ(t.text(1, 5, 3, 11), std::string(11, ' '));
  EXPECT_EQ(t.text(1, 21, 68, 11), "\xCD\xCD\xCD\xCD\xCD PgUp ");
  // A second PgDn is refused; Left from 109 reaches 120.
  EXPECT_EQ(listOf(f.st->data.xList), (std::vector<int16_t>{120}));
  EXPECT_EQ(f.terminal.beeps, 0);
}

TEST(VariableChooser, BothPageKeysOnAMiddlePage) {
  AnalysisFixture f(numberedNames(250), "<PgDn><Esc>");
  ui::chooseVariables(*f.st);
  EXPECT_EQ(f.terminal.text(1, 21, 68, 11), " PgUp/PgDn ");
}

TEST(VariableChooser, SearchByTheBeginningOfAName) {
  // Lower-case typing is taken in capitals; the search starts at the current entry.
  AnalysisFixture f({"NAME", "AGE", "SEX", "AGEGROUP"}, "<Right><Right><F5>ag<Enter>x<Esc>");
  ui::chooseVariables(*f.st);
  EXPECT_EQ(listOf(f.st->data.xList), (std::vector<int16_t>{4}));
  EXPECT_EQ(f.terminal.beeps, 0);

  AnalysisFixture g({"NAME", "AGE", "SEX"}, "<F5>AG<Enter>x<Esc>");
  ui::chooseVariables(*g.st);
  EXPECT_EQ(listOf(g.st->data.xList), (std::vector<int16_t>{2}));

  // No name begins with the text: a beep, and the cursor stays.
  AnalysisFixture h({"NAME", "AGE", "SEX"}, "<Right><F5>Q<Enter>x<Esc>");
  ui::chooseVariables(*h.st);
  EXPECT_EQ(h.terminal.beeps, 1);
  EXPECT_EQ(listOf(h.st->data.xList), (std::vector<int16_t>{2}));

  // Esc in the search text cancels it.
  AnalysisFixture e({"NAME", "AGE"}, "<F5>AG<Esc>x<Esc>");
  ui::chooseVariables(*e.st);
  EXPECT_EQ(e.terminal.beeps, 0);
  EXPECT_EQ(listOf(e.st->data.xList), (std::vector<int16_t>{1}));
}

TEST(VariableChooser, SearchOpenedFromTheSeedFieldIgnoresF5) {
  // F3 in the Seed field opens the chooser; F5 in its search text is no clock seed.
  AnalysisFixture f({"NAME", "AGE"}, "<F5><F5>AG<Enter>x<Esc>");
  f.st->ui.dialog.currentField = 72;
  ui::chooseVariables(*f.st);
  EXPECT_EQ(listOf(f.st->data.xList), (std::vector<int16_t>{2}));
  EXPECT_EQ(f.st->ui.dialog.currentField, 72);
}

TEST(VariableChooser, SearchShowsThePageThatHoldsTheName) {
  auto names = numberedNames(120);
  names[114] = "AGE";  // position 115, on page 2
  AnalysisFixture f(names, "<F5>AGE<Enter>z<Esc>");
  ui::chooseVariables(*f.st);
  EXPECT_EQ(listOf(f.st->data.yList), (std::vector<int16_t>{115}));
  EXPECT_EQ(f.terminal.text(5, 3, 3, 11), "  V109     ");  // as z is read
}

TEST(VariableChooser, InformationLines) {
  AnalysisFixture f({"AGE", "CITY"}, "<Right><Esc>");
  auto& vars = f.st->data.dict.variables;
  vars[1].width = 3;
  vars[1].decimals = 0;
  vars[1].missingValue = 99;
  vars[1].labelsStart = 12;
  f.st->data.dict.labels[1] = "Age in years";
  vars[2].type = core::TypeString;
  vars[2].width = 20;
  ui::chooseVariables(*f.st);
  const auto& t = f.terminal;
  EXPECT_EQ(t.text(0, 21, 34, 12), "    AGE     ");
  EXPECT_EQ(t.text(0, 22, 9, 60), std::string(24, ' ') + "Age in years" + std::string(24, ' '));
  EXPECT_EQ(t.text(0, 23, 4, 67), "TYPE: Number      MISSING:  99.00        WIDTH: 3       DECIMAL: 0 ");
  EXPECT_EQ(t.text(0, 24, 4, 17), "VALUE LABELS: Yes");
  // The second variable: no missing value, no labels, nothing left of the first.
  EXPECT_EQ(t.text(1, 21, 34, 12), "    CITY    ");
  EXPECT_EQ(t.text(1, 22, 9, 60), std::string(60, ' '));
  EXPECT_EQ(t.text(1, 23, 4, 67), "TYPE: String      MISSING: * none *      WIDTH: 20      DECIMAL: 0 ");
  EXPECT_EQ(t.text(1, 24, 4, 17), "VALUE LABELS: No ");
  // The grid: the mark, a blank and the name; the first entry highlighted.
  EXPECT_EQ(t.text(0, 3, 3, 24), "  AGE      " "  " "  CITY     ");
}

TEST(VariableChooser, KeyboardModeHasTheTwoKeyboardVariables) {
  AnalysisFixture f({"A", "B", "C"}, "<Right><Right>zx<Esc>");  // Right wraps
  f.st->keyboardMode = true;
  ui::chooseVariables(*f.st);
  EXPECT_EQ(f.terminal.text(0, 3, 3, 24), "  KEYBRD1  " "  " "  KEYBRD2  ");
  EXPECT_EQ(f.terminal.text(0, 3, 29, 11), std::string(11, ' '));
  EXPECT_EQ(listOf(f.st->data.xList), (std::vector<int16_t>{501, 502}));
  EXPECT_EQ(listOf(f.st->data.yList), (std::vector<int16_t>{501}));
  EXPECT_EQ(marks(*f.st, 1, 3), "   ");
}

TEST(VariableChooser, HelpWindowClosesBackToTheChooser) {
  // No help file here: F1 shows the file error; its key closes it, and the
  // chooser stands as it was.
  AnalysisFixture f({"A", "B"}, "<F1><Esc>x<Esc>");
  f.st->programDirectory = "/nonexistent/";
  ui::chooseVariables(*f.st);
  ASSERT_EQ(f.terminal.screens.size(), 4u);
  EXPECT_NE(f.terminal.screens[1], f.terminal.screens[0]);
  EXPECT_EQ(f.terminal.screens[2], f.terminal.screens[0]);
  EXPECT_EQ(listOf(f.st->data.xList), (std::vector<int16_t>{1}));
}

// A hidden slot of width 0 (a system file's $CASENUM) is neither listed nor
// marked by the keys that mark every variable; the entries end with the last
// listed variable, so Left from the first reaches it.
TEST(VariableChooser, HiddenVariablesAreNeverMarkedOrListed) {
  const struct {
    const char* keys;
    const char* marks;  // of variables 1 to 4; 2 is hidden
  } cases[] = {{"<Ctrl-X><Esc>", "x xx"}, {"<Left>y<Esc>", "   y"}};
  for (const auto& c : cases) {
    AnalysisFixture f({"$CASENUM", "HIDDEN", "AGE", "SCORE"}, c.keys);
    auto& d = f.st->data.dict;
    d.variables[2].width = 0;
    d.browseOrder[1] = 1;
    d.browseOrder[2] = 3;
    d.browseOrder[3] = 4;
    d.browseOrder[4] = 0;
    d.variableCount = 3;
    ui::chooseVariables(*f.st);
    EXPECT_EQ(marks(*f.st, 1, 4), c.marks) << c.keys;
  }
}

TEST(VariableChooser, DataSetWithoutVariablesOffersNothingToMark) {
  AnalysisFixture f({}, "x<Down><Up><Left><F5><Space><Ctrl-X><Enter>");
  ui::chooseVariables(*f.st);
  EXPECT_EQ(f.st->data.xList.count, 0);
  EXPECT_EQ(f.st->data.yList.count, 0);
  EXPECT_EQ(f.st->screen.boxes.size(), 0u);
}

}  // namespace
