// The field editors, driven by key scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "core/constants.h"
#include "dialog_harness.h"
#include "ui/editors.h"

namespace {

using dialog_testing::Harness;
namespace k = screen::key;

// One row of the editText table: the starting text, the field width, the insert and upper-case
// flags put into the dialog state before the edit, the key script, and the text and ending key the
// edit must leave behind.
struct TextCase {
  const char* name;
  const char* initial;
  int width;
  bool insert;
  bool upper;
  const char* keys;
  const char* expected;
  int lastKey;
};

// An empty fixture for the parameterised test. Each instantiated case is named from its name field
// by the lambda given to INSTANTIATE_TEST_SUITE_P.
class EditTextTable : public ::testing::TestWithParam<TextCase> {};

// editText takes its insert and upper-case behaviour from st.ui.dialog rather than from arguments,
// so the flags must be set before the call. The call edits the string in place at position 10, 5
// with the case's width.
TEST_P(EditTextTable, Edits) {
  const TextCase& c = GetParam();
  Harness h(c.keys);
  auto& st = h.state();
  st.ui.dialog.insertMode = c.insert;
  st.ui.dialog.upperCase = c.upper;
  std::string text = c.initial;
  ui::editText(st, text, 10, 5, c.width);
  EXPECT_EQ(text, c.expected);
  EXPECT_EQ(st.ui.dialog.lastKey, c.lastKey);
  // The cancelled flag must be set exactly when Escape ended the edit. It must stay clear for
  // every other ending key, Enter and Tab included.
  EXPECT_EQ(st.dialogCancelled, c.lastKey == k::Escape);
}

// Cases traced: OverwriteStopsAtWidth types ABCD into width 3, and D lands on the last cell over
// C, giving ABD. InsertCutsAtWidth inserts X into ABC at width 3, so the pushed-out C is dropped,
// giving XAB. RightStopsPastEnd lets the cursor go one cell past AB and no further, so Z is
// appended. EscapeRestores discards the inserted XY and the deletion, giving back ABC. Page keys
// do nothing here, unlike the pageKeysEndEdit case below.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditTextTable,
    ::testing::Values(
        TextCase{"Overwrite", "ABC", 10, false, false, "X<Enter>", "XBC", k::Enter},
        TextCase{"Insert", "ABC", 10, true, false, "X<Enter>", "XABC", k::Enter},
        TextCase{"InsertCutsAtWidth", "ABC", 3, true, false, "X<Tab>", "XAB", k::Tab},
        TextCase{"OverwriteStopsAtWidth", "", 3, false, false, "ABCD<Enter>", "ABD", k::Enter},
        TextCase{"EndAppends", "ABC", 10, false, false, "<End>D<Enter>", "ABCD", k::Enter},
        TextCase{"Backspace", "ABC", 10, false, false, "<End><Backspace><Enter>", "AB",
                 k::Enter},
        TextCase{"BackspaceAtStart", "ABC", 10, false, false, "<Backspace><Enter>", "ABC",
                 k::Enter},
        TextCase{"Del", "ABC", 10, false, false, "<Right><Del><Enter>", "AC", k::Enter},
        TextCase{"HomeAfterMoves", "ABC", 10, false, false, "<Right><Right><Home>Z<Enter>",
                 "ZBC", k::Enter},
        TextCase{"LeftAtStartStays", "ABC", 10, false, false, "<Left>Z<Enter>", "ZBC",
                 k::Enter},
        TextCase{"RightStopsPastEnd", "AB", 10, false, false,
                 "<Right><Right><Right><Right>Z<Enter>", "ABZ", k::Enter},
        TextCase{"InsToggles", "ABC", 10, false, false, "<Ins>X<Enter>", "XABC", k::Enter},
        TextCase{"UpperCaseFlag", "", 10, false, true, "ab1<Enter>", "AB1", k::Enter},
        TextCase{"LowerKeptWithoutFlag", "", 10, false, false, "ab<Enter>", "ab", k::Enter},
        TextCase{"EscapeRestores", "ABC", 10, true, false, "XY<Del><Esc>", "ABC", k::Escape},
        TextCase{"UpEnds", "ABC", 10, false, false, "Z<Up>", "ZBC", k::Up},
        TextCase{"DownEnds", "ABC", 10, false, false, "<Down>", "ABC", k::Down},
        TextCase{"F10Ends", "ABC", 10, false, false, "<F10>", "ABC", k::F10},
        TextCase{"ShiftTabEnds", "ABC", 10, false, false, "<Shift-Tab>", "ABC", k::ShiftTab},
        TextCase{"PageKeysIgnored", "ABC", 10, false, false, "<PgDn><PgUp>Z<Enter>", "ZBC",
                 k::Enter}),
    [](const auto& info) { return std::string(info.param.name); });

// With the accepted set restricted to digits, the letter a and the minus sign are dropped as they
// are typed. Only 1 and 2 reach the text.
TEST(EditText, AcceptedSetRefusesOtherCharacters) {
  Harness h("1a2-<Enter>");
  auto& st = h.state();
  ui::setAcceptedChars(st, "0123456789");
  std::string text;
  ui::editText(st, text, 10, 5, 8);
  EXPECT_EQ(text, "12");
}

// The Ins pressed in the first edit toggles st.ui.dialog.insertMode, and the flag stays set
// afterwards. The second edit therefore inserts X before B instead of overwriting it.
TEST(EditText, InsertModeOutlivesTheEdit) {
  Harness h("<Ins><Enter>X<Enter>");
  auto& st = h.state();
  std::string a = "A", b = "B";
  ui::editText(st, a, 10, 5, 8);
  ui::editText(st, b, 10, 5, 8);
  EXPECT_EQ(b, "XB");
  EXPECT_TRUE(st.ui.dialog.insertMode);
}

// With pageKeysEndEdit set, PgDn ends the edit and is reported as the last key. The
// PageKeysIgnored case shows the same key being ignored when the flag is clear.
TEST(EditText, PageKeysEndTheEditOnTheEntryScreen) {
  Harness h("<PgDn>");
  auto& st = h.state();
  st.ui.dialog.pageKeysEndEdit = true;
  std::string text = "A";
  ui::editText(st, text, 10, 5, 8);
  EXPECT_EQ(st.ui.dialog.lastKey, k::PgDn);
}

// F1 to F3 reach the harness hook as the codes 59 to 61 without ending the edit. The cursor is
// still at the start, so Z overwrites A.
TEST(EditText, FunctionKeysGoToTheHookAndEditingGoesOn) {
  Harness h("<F1><F2><F3>Z<Enter>");
  auto& st = h.state();
  std::string text = "A";
  ui::editText(st, text, 10, 5, 8);
  EXPECT_EQ(h.hotKeys, (std::vector<int>{59, 60, 61}));
  EXPECT_EQ(text, "Z");
}

// F5 fills the field from the clock only while currentField is 72. With field 9, F5 leaves "7" as
// it was. The seed is checked only for being all digits and for both 16-bit halves being in range.
TEST(EditText, SeedFromTheClockOnlyInTheSeedField) {
  Harness h("<F5><Enter><F5><Enter>");
  auto& st = h.state();
  std::string seed, other = "7";
  st.ui.dialog.currentField = 72;
  ui::editText(st, seed, 10, 5, 11);
  st.ui.dialog.currentField = 9;
  ui::editText(st, other, 10, 5, 11);
  ASSERT_FALSE(seed.empty());
  EXPECT_EQ(seed.find_first_not_of("0123456789"), std::string::npos);
  int32_t v = std::stoi(seed);
  EXPECT_LT(v & 0xFFFF, 24 * 256);      // hour * 256 + minute
  EXPECT_LT(v >> 16, 60 * 256);         // second * 256 + hundredths
  EXPECT_EQ(other, "7");
}

// Width of an integer field: the longer of the texts of its bounds.
TEST(EditInteger, WidthFollowsTheRange) {
  // Width is the field width the editor should use, taken as the longer text of the two bounds.
  // For -9999..9999, "-9999" is 5 wide, so the sixth typed 9 overwrites the last cell. For
  // 60..255, "255" is 3 wide, so 1234 becomes 124, as in the OverwriteStopsAtWidth case.
  struct Case {
    int lo, hi;
    const char* keys;
    int expected;
    int width;
  } cases[] = {{-9999, 9999, "-99999<Enter>", -9999, 5}, {60, 255, "1234<Enter>", 124, 3}};
  for (const auto& c : cases) {
    Harness h(c.keys);
    auto& st = h.state();
    int16_t v = 0;
    // The cell just past the field is read before editing. Afterwards the last field cell must
    // carry the panel colours while this cell keeps its old attribute, which pins the drawn width
    // exactly.
    uint8_t before = screen::cellAt(st.screen, 20 + c.width, 5).attr;
    ui::editInteger(st, v, c.lo, c.hi, 20, 5);
    EXPECT_EQ(v, c.expected);
    uint8_t normal = screen::attr(st.screen.colours.panelFg, st.screen.colours.panelBg);
    EXPECT_EQ(screen::cellAt(st.screen, 20 + c.width - 1, 5).attr, normal);
    EXPECT_EQ(screen::cellAt(st.screen, 20 + c.width, 5).attr, before) << c.width;
  }
}

// 300 fails the 60..255 check and the range message is shown. The Esc that follows clears the
// message without cancelling the edit, and 200 is then accepted.
TEST(EditInteger, OutOfRangeShowsTheRangeAndEditsAgain) {
  Harness h("300<Enter><Esc>200<Enter>");
  auto& st = h.state();
  int16_t v = 80;
  ui::editInteger(st, v, 60, 255, 20, 5);
  EXPECT_TRUE(h.sawText("Illegal value - Valid range 60 to 255"));
  EXPECT_EQ(v, 200);
  EXPECT_FALSE(st.dialogCancelled);
}

// The two Dels clear "80", and a lone "-" parses as no number. That restarts the edit without any
// message, and 99 is then accepted.
TEST(EditInteger, TextThatIsNoNumberIsEditedAgainSilently) {
  Harness h("<Del><Del>-<Enter>99<Enter>");
  auto& st = h.state();
  int16_t v = 80;
  ui::editInteger(st, v, 60, 255, 20, 5);
  EXPECT_EQ(v, 99);
  EXPECT_FALSE(h.sawText("Illegal"));
}

// Escape leaves the value at 80 even though 9 was typed, and it marks the dialog cancelled.
TEST(EditInteger, EscapeKeepsTheValue) {
  Harness h("9<Esc>");
  auto& st = h.state();
  int16_t v = 80;
  ui::editInteger(st, v, 60, 255, 20, 5);
  EXPECT_EQ(v, 80);
  EXPECT_TRUE(st.dialogCancelled);
}

// 5 is below 10, so the range message appears. The final Enter still yields 0, so a blank field is
// read as zero even though zero is outside 10..20000.
TEST(EditLongInteger, BlankIsZeroAndRangeIsChecked) {
  Harness h("5<Enter><Esc><Enter>");
  auto& st = h.state();
  int32_t v = ui::editLongInteger(st, 0, 20, 5, 10, 20000);
  EXPECT_TRUE(h.sawText("Illegal value - Valid range 10 to 20000"));
  EXPECT_EQ(v, 0);
}

// Eleven digits overflow 32 bits and are refused with the same range message, using the full
// bounds. 12 is then accepted.
TEST(EditLongInteger, OverflowIsRefusedWithTheWholeRange) {
  Harness h("99999999999<Enter><Esc>12<Enter>");
  auto& st = h.state();
  int32_t v = ui::editLongInteger(st, 0, 20, 5, -2147483647, 2147483647);
  EXPECT_TRUE(h.sawText("Illegal value - Valid range -2147483647 to 2147483647"));
  EXPECT_EQ(v, 12);
}

// A zero value is drawn as blanks across the 11 cells starting at column 20.
TEST(EditLongInteger, ZeroShowsBlank) {
  Harness h("<Enter>");
  auto& st = h.state();
  EXPECT_EQ(ui::editLongInteger(st, 0, 20, 5, 1, 10000), 0);
  EXPECT_EQ(h.row(5).substr(19, 11), std::string(11, ' '));
}

// Six Dels empty the field. An empty real field is stored as core::systemMissing, not as zero.
TEST(EditReal, BlankGivesSystemMissing) {
  Harness h("<Del><Del><Del><Del><Del><Del><Enter>");
  auto& st = h.state();
  double v = 95;
  ui::editReal(st, v, 2, 20, 5, 0, 100);
  EXPECT_EQ(v, core::systemMissing);
}

// After Enter the field is redrawn with the value to 3 decimals, left-aligned and padded with
// blanks.
TEST(EditReal, TypedValueIsRedrawnWithItsDecimals) {
  Harness h("<Del><Del><Del><Del><Del>12.5<Enter>");
  auto& st = h.state();
  double v = 95;
  ui::editReal(st, v, 3, 20, 5, -1e9, 1e9);
  EXPECT_DOUBLE_EQ(v, 12.5);
  EXPECT_EQ(h.row(5).substr(19, 10), "12.500    ");
}

// 150 is outside 0..100. Esc closes the message, the three Dels clear 150, and 50 is then
// accepted.
TEST(EditReal, OutOfRangeMessageAndEditAgain) {
  Harness h("150<Enter><Esc><Del><Del><Del>50<Enter>");
  auto& st = h.state();
  double v = 95;
  ui::editReal(st, v, 2, 20, 5, 0, 100);
  // Bounds in width 6 with 2 decimals, trimmed and padded on the right: a number
  // below 1 loses its leading zero, and 100 keeps the one decimal that fits.
  EXPECT_TRUE(h.sawText("The value must be between .00    and 100.0  ")) << h.screens[4];
  EXPECT_DOUBLE_EQ(v, 50);
}

// A value too large for fixed form is shown in floating form. Pressing Enter with no edits must
// parse that text back to the same value.
TEST(EditReal, ValueShownInFloatingFormKeepsOnEnter) {
  Harness h("<Enter>");
  auto& st = h.state();
  double v = 1.5e10;
  ui::editReal(st, v, 3, 20, 5, -1.7e308, 1.7e308);
  EXPECT_DOUBLE_EQ(v, 1.5e10);
}

// A second decimal point makes the text no number, which restarts the edit silently rather than
// showing the range message. The later 3 is accepted.
TEST(EditReal, SecondPointIsNoNumber) {
  Harness h("<Del><Del><Del><Del><Del>1.2.<Enter><Del><Del><Del><Del><Del>3<Enter>");
  auto& st = h.state();
  double v = 95;
  ui::editReal(st, v, 2, 20, 5, 0, 100);
  EXPECT_DOUBLE_EQ(v, 3);
  EXPECT_FALSE(h.sawText("The value must"));
}

// One editToggle case: the kind selects the pair of words, the initial value is 0 or 1, and
// lastKey is the key the editor reports on ending.
struct ToggleCase {
  const char* name;
  int kind;
  uint8_t initial;
  const char* keys;
  uint8_t expected;
  int lastKey;
  const char* shown;  // the field when the editor ends
};

class EditToggleTable : public ::testing::TestWithParam<ToggleCase> {};

// The compared cells run one past the expected word and must be blank there. This shows no tail of
// a longer word is left behind.
TEST_P(EditToggleTable, Picks) {
  const ToggleCase& c = GetParam();
  Harness h(c.keys);
  auto& st = h.state();
  uint8_t v = c.initial;
  ui::editToggle(st, 20, 5, v, c.kind);
  EXPECT_EQ(v, c.expected);
  EXPECT_EQ(st.ui.dialog.lastKey, c.lastKey);
  EXPECT_EQ(h.row(5).substr(19, std::string(c.shown).size() + 1), std::string(c.shown) + " ");
}

// A letter ends the editor and is reported upper-cased, while Space switches the value without
// leaving. SameFirstLetterSetsOne picks value 1 because both words of kind 3 start with R.
// HorizontalLetterIsNotUp shows h picking word 0 and being reported as H, not as the Up key.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditToggleTable,
    ::testing::Values(ToggleCase{"YesByLetter", 1, 0, "y", 1, 'Y', "Yes"},
                      ToggleCase{"NoByLetter", 1, 1, "N", 0, 'N', "No "},
                      ToggleCase{"SpaceSwitchesWithoutLeaving", 1, 0, "<Space><Space><Space><Tab>",
                                 1, k::Tab, "Yes"},
                      ToggleCase{"SameFirstLetterSetsOne", 3, 0, "r", 1, 'R', "Respondants"},
                      ToggleCase{"DigitsOfDirection", 7, 1, "1", 0, '1', "1-tailed"},
                      ToggleCase{"OtherKeysIgnored", 1, 0, "xq<Enter>", 0, k::Enter, "No "},
                      ToggleCase{"BackspaceEnds", 9, 1, "<Backspace>", 1, k::Backspace,
                                 "Independent"},
                      ToggleCase{"UpEnds", 12, 0, "<Up>", 0, k::Up, "Horizontal"},
                      ToggleCase{"HorizontalLetterIsNotUp", 12, 1, "h", 0, 'H', "Horizontal"},
                      ToggleCase{"EscapeEnds", 1, 0, "<Space><Esc>", 1, k::Escape, "Yes"},
                      ToggleCase{"MultipleByLetter", 2, 0, "m", 1, 'M', "Multiple   "},
                      ToggleCase{"OrByLetter", 4, 0, "o", 1, 'O', "OR "},
                      ToggleCase{"MixteByLetter", 8, 0, "m", 1, 'M', "Mixte "},
                      ToggleCase{"VerticalByLetter", 12, 0, "v", 1, 'V', "Vertical  "},
                      ToggleCase{"LptStays", 13, 0, "<Enter>", 0, k::Enter, "LPT"}),
    [](const auto& info) { return std::string(info.param.name); });

// For every kind: switching with Space leaves nothing of the other word on the
// screen, and the first letter of a word picks it (the second word's when both
// words start alike).
TEST(ChoiceWords, EveryKindSwitchesCleanlyAndPicksByLetter) {
  // choiceWord(kind, 0) and choiceWord(kind, 1) are the words for values 0 and 1 of each kind from
  // 1 to 13.
  for (int kind = 1; kind <= 13; ++kind) {
    const std::string w0 = ui::choiceWord(kind, 0), w1 = ui::choiceWord(kind, 1);
    ASSERT_FALSE(w0.empty() || w1.empty()) << kind;
    // Space flips the value and Tab ends the editor. The row is compared over the longer word plus
    // one cell, so the new word must be padded wide enough to erase the old one.
    for (int from = 0; from < 2; ++from) {
      Harness h("<Space><Tab>");
      uint8_t v = uint8_t(from);
      ui::editToggle(h.state(), 20, 5, v, kind);
      const std::string& was = from ? w1 : w0;
      const std::string& now = from ? w0 : w1;
      EXPECT_EQ(v, 1 - from) << kind;
      EXPECT_EQ(h.row(5).substr(19, std::max(was.size(), now.size()) + 1), now + " ") << kind;
    }
    for (int target = 0; target < 2; ++target) {
      const std::string& word = target ? w1 : w0;
      Harness h(std::string(1, char(std::tolower(word[0]))));
      uint8_t v = uint8_t(1 - target);
      ui::editToggle(h.state(), 20, 5, v, kind);
      // When both words start with the same letter, typing it always yields 1, whichever word it
      // was taken from.
      const int expected = w0[0] == w1[0] ? 1 : target;
      EXPECT_EQ(v, expected) << "kind " << kind << " letter " << word[0];
    }
  }
}

// The pop-up lists its entries in order, each behind one blank, and the field
// shows the one picked: the coefficients and tests, the entry modes and the ports.
TEST(PickFromList, ShowsTheEntriesOfItsRange) {
  struct Case {
    int first, last;
    std::vector<const char*> shown;
  };
  const Case cases[] = {
      {1, 9,
       {"Kendall's Tau-a", "Kendall's Tau-b", "Kendall-Stuart's Tau-c", "Somer's D : symmetric",
        "Somer's D : X dependent", "Somer's D : Y dependent", "Goodman-Kruskal's Gamma",
        "Spearman's R", "Pearson's R"}},
      {16, 20,
       {"Mann-Whitney U test (Z)", "Wilcoxon signed-rank test", "Sign test (Z)",
        "Kruskal-Wallis Anova", "Median test"}},
      {21, 27, {"Mean", "Variance", "Standard deviation", "Standard error", "Median", "Kurtosis",
                "Skewness"}},
      {28, 29, {"FILE", "KEYBOARD"}},
      {31, 35, {"LPT1", "LPT2", "LPT3", "COM1", "COM2"}}};
  // The script is one Esc, so screens[0] is the list as first drawn. Each screen line is split
  // into rows, with row r at index r - 1.
  for (const Case& c : cases) {
    Harness h("<Esc>");
    uint8_t v = uint8_t(c.first);
    ui::pickFromList(h.state(), 30, 3, c.first, c.last, v);
    ASSERT_FALSE(h.screens.empty());
    std::istringstream in(h.screens[0]);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    for (size_t e = 0; e < c.shown.size(); ++e) {
      const std::string& row = rows.at(3 + e);  // the first entry below the top border
      EXPECT_NE(row.find(std::string(" ") + c.shown[e]), std::string::npos)
          << c.first + int(e) << ": " << row;
    }
    // Nothing of the next entry below the last.
    if (c.last < 35 && !ui::listEntry(c.last + 1).empty()) {
      EXPECT_EQ(rows.at(3 + c.shown.size()).find(ui::listEntry(c.last + 1)), std::string::npos);
    }
  }
}

// Right opens the list, Down moves from 28 to 29, Enter picks it, and Tab leaves the field. The
// field then shows the picked entry's text.
TEST(EditListChoice, FieldShowsThePickedEntry) {
  Harness h("<Right><Down><Enter><Tab>");
  uint8_t v = 28;
  ui::editListChoice(h.state(), 14, 5, 28, 29, v, false);
  EXPECT_EQ(v, 29);
  EXPECT_NE(h.row(5).find("KEYBOARD"), std::string::npos) << h.row(5);
}

TEST(EditListChoice, RightOpensTheListAtItsPlace) {
  // Entries 1..9 from row 12: left border at column 53 (at most 53), top border at row 13.
  Harness h("<Right><Down><Down><Enter><Tab>");
  auto& st = h.state();
  uint8_t v = 9;
  ui::editListChoice(st, 39, 12, 1, 9, v, false);
  EXPECT_EQ(v, 2);  // Down from the last entry wraps to the first
  ASSERT_GE(h.screens.size(), 2u);
  // The list as it stood when the second Down was read.
  std::string s = h.screens[1];
  std::istringstream in(s);
  std::string line;
  // After thirteen reads, line holds screen row 13, where the top border must be.
  for (int r = 1; r <= 13; ++r) std::getline(in, line);
  EXPECT_NE(line.find("┌"), std::string::npos);
  // Closing the list removes its box from the screen's box stack.
  EXPECT_EQ(st.screen.boxes.size(), 0u);
  EXPECT_EQ(st.ui.dialog.lastKey, k::Tab);
}

// In these cases the box's left is the column plus 15, held to at most 53: 36 gives 51, while 39
// and 49 give 53. Its top is one row below the field, except that 20 entries from row 8 start at
// row 3.
TEST(EditListChoice, PopUpPositions) {
  struct Case {
    int column, row, first, last, left, top;
  } cases[] = {{39, 12, 1, 9, 53, 13}, {36, 8, 1, 20, 51, 3}, {49, 10, 31, 33, 53, 11},
               {14, 5, 28, 29, 29, 6}};
  for (const auto& c : cases) {
    Harness h("<Esc>");
    auto& st = h.state();
    uint8_t v = uint8_t(c.first);
    int left = 0, top = 0;
    // The hook runs when the Esc is read, while the list is still open, and records the top box's
    // corner. With the last argument true, the list is already open by then.
    st.screen.afterKeyHook = [&](int code) {
      left = st.screen.boxes.back().x1;
      top = st.screen.boxes.back().y1;
      return code;
    };
    ui::editListChoice(st, c.column, c.row, c.first, c.last, v, true);
    EXPECT_EQ(left, c.left) << c.first << ".." << c.last;
    EXPECT_EQ(top, c.top) << c.first << ".." << c.last;
  }
}

// From the first entry, Up wraps to the last. The first call's Esc still keeps 21, and the second
// call's Up then Enter picks 27.
TEST(PickFromList, UpWrapsAndEscapeKeepsTheValue) {
  Harness h("<Up><Esc><Up><Enter>");
  auto& st = h.state();
  uint8_t v = 21;
  ui::pickFromList(st, 30, 5, 21, 27, v);
  EXPECT_EQ(v, 21);
  ui::pickFromList(st, 30, 5, 21, 27, v);
  EXPECT_EQ(v, 27);
  // Neither call leaves its box behind.
  EXPECT_TRUE(st.screen.boxes.empty());
}

}  // namespace
