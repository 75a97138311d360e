// The keyboard entry screen and saving typed data.
#include "ui/keyboard_entry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/procedure_run.h"
#include "data/case_block.h"
#include "data/dictionary.h"
#include "data/keyboard_file.h"
#include "data/open_file.h"
#include "report/report_file.h"
#include "dialog_harness.h"

namespace {

namespace fs = std::filesystem;
using dialog_testing::Harness;
constexpr double M = core::systemMissing;

struct Entry : Harness {
  // No report file is open: the report goes to the screen only.
  explicit Entry(const std::string& keys) : Harness(keys) {
    data::setUpDataSet(*st);
    st->options.outputToDisk = 0;
  }
  double value(int row, int column) const {
    return st->data.keyboard.rows[size_t(row)][size_t(column - 1)];
  }
  // Row r of the screen as it stood at key read k.
  std::string rowAt(size_t k, int r) const {
    std::istringstream in(screens.at(k));
    std::string line;
    for (int i = 1; i <= r; ++i) std::getline(in, line);
    return line;
  }
};

// 5 Enter 7 Enter fills row 1 and moves to row 2; F10 keeps the rows.
TEST(KeyboardEntry, TypedPairIsKeptByF10) {
  Entry e("5<Enter>7<Enter><F10>");
  ui::runKeyboardEntry(e.state());
  EXPECT_EQ(e.value(1, 1), 5);
  EXPECT_EQ(e.value(1, 2), 7);
  EXPECT_EQ(e.value(2, 1), M);
  EXPECT_EQ(e.state().data.keyboardCompleteRows, 1);
  EXPECT_TRUE(e.state().report.leadingZeroSuppression);
  EXPECT_FALSE(e.state().ui.dialog.pageKeysEndEdit);
}

// The first Escape on the screen is passed over; a second one, alone in its
// field, leaves without keeping anything typed.
TEST(KeyboardEntry, EscapeOnceDoesNothingTwiceLeaves) {
  Entry once("<Esc>5<Enter><F10>");
  ui::runKeyboardEntry(once.state());
  EXPECT_EQ(once.value(1, 1), 5);

  Entry twice("5<Enter>6<Esc><Esc>");
  ui::runKeyboardEntry(twice.state());
  EXPECT_EQ(twice.value(1, 1), M);
  EXPECT_EQ(twice.state().data.keyboardCompleteRows, 0);
}

// Pages of 15 rows: PgDn from row 1 shows 16..30, and the last page is 186..200.
// Moving down past line 15 scrolls the whole list, line 1 included.
TEST(KeyboardEntry, PagesAndScrolling) {
  Entry e("<PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn>"
          "<PgDn><F10>");
  ui::runKeyboardEntry(e.state());
  EXPECT_NE(e.rowAt(1, 9).find(" #16 "), std::string::npos) << e.rowAt(1, 9);
  EXPECT_NE(e.rowAt(1, 23).find(" #30 "), std::string::npos);
  EXPECT_NE(e.rowAt(14, 9).find(" #186 "), std::string::npos);
  EXPECT_NE(e.rowAt(14, 23).find(" #200 "), std::string::npos);

  std::string down;
  for (int i = 0; i < 15; ++i) down += "<Down>";
  Entry s(down + "<F10>");
  ui::runKeyboardEntry(s.state());
  EXPECT_NE(s.rowAt(15, 9).find(" #2 "), std::string::npos) << s.rowAt(15, 9);
  EXPECT_NE(s.rowAt(15, 23).find(" #16 "), std::string::npos) << s.rowAt(15, 23);
}

// Up from row 1 reaches the names; the name typed there is the variable's name.
TEST(KeyboardEntry, UpFromRowOneEditsTheNames) {
  Entry e("<Up><Del><Del><Del><Del><Del><Del><Del>AGE<Enter><F10>");
  ui::runKeyboardEntry(e.state());
  EXPECT_EQ(e.state().data.dict.variables[core::keyboardVar1].name, "AGE");
  EXPECT_EQ(e.state().data.dict.variables[core::keyboardVar2].name, "KEYBRD2");
}

// Passing through a value (Enter, Tab, arrows, F10) keeps it whole, not the
// 3 decimals the screen shows.
TEST(KeyboardEntry, PassingThroughKeepsEveryDigit) {
  Entry e("<Enter><Enter><Tab><Down><Up><Tab><F10>");
  e.state().data.keyboard.rows[1] = {1.23456, 123456.789};
  e.state().data.keyboard.rows[2] = {0.00012345, -0.00005};
  ui::runKeyboardEntry(e.state());
  EXPECT_EQ(e.value(1, 1), 1.23456);
  EXPECT_EQ(e.value(1, 2), 123456.789);
  EXPECT_EQ(e.value(2, 1), 0.00012345);
  EXPECT_EQ(e.value(2, 2), -0.00005);
  EXPECT_FALSE(e.state().data.keyboardUnsaved);
}

// The first character typed replaces the value or name; an editing key first
// (End, Right) keeps it for editing.
TEST(KeyboardEntry, FirstTypedCharacterReplaces) {
  Entry e("12<Enter><End>5<Enter><Up><Up>DOSE<Tab><Right>X<Enter><F10>");
  e.state().data.keyboard.rows[1] = {7, 7};
  ui::runKeyboardEntry(e.state());
  EXPECT_EQ(e.value(1, 1), 12);
  EXPECT_EQ(e.value(1, 2), 7.0005);
  EXPECT_EQ(e.state().data.dict.variables[core::keyboardVar1].name, "DOSE");
  EXPECT_EQ(e.state().data.dict.variables[core::keyboardVar2].name, "KXYBRD2");
  EXPECT_TRUE(e.state().data.keyboardUnsaved);
}

// A name holds only what the saved header reads back as one name, in
// capitals: blanks, commas, quotes and semicolons are refused; an emptied
// name keeps the one it had.
TEST(KeyboardEntry, NamesHoldWhatTheHeaderReadsBack) {
  Entry e("<Up>a b,c\"d;e<Tab><Del><Del><Del><Del><Del><Del><Del><Enter><F10>");
  ui::runKeyboardEntry(e.state());
  EXPECT_EQ(e.state().data.dict.variables[core::keyboardVar1].name, "ABCDE");
  EXPECT_EQ(e.state().data.dict.variables[core::keyboardVar2].name, "KEYBRD2");
}

// The saved lines by hand: 8 columns with 4 decimals while that holds the
// value exactly (99.9999 and -9.9999 are the widest), else the shortest text
// that reads back as the same number; the columns one space apart. A missing
// first value is written as "." so that it comes back missing.
TEST(KeyboardFile, LinesOfTheSavedFile) {
  core::KeyboardData k;
  k.rows[1] = {5, 7.25};
  k.rows[2] = {M, 7};
  k.rows[4] = {-0.5, M};
  k.rows[5] = {99.9999, 100};
  k.rows[6] = {-9.9999, -10};
  k.rows[7] = {1234567.5, -98765.125};
  k.rows[8] = {0.00012345, -0.00005};
  k.rows[9] = {1.23456, 1e-7};
  k.rows[10] = {0.1, 123456.789};
  EXPECT_EQ(data::keyboardFileText("AGE", "KEYBRD2", k),
            "     AGE  KEYBRD2\r\n"
            "  5.0000   7.2500\r\n"
            "       .   7.0000\r\n"
            "  -.5000 \r\n"
            " 99.9999      100\r\n"
            " -9.9999      -10\r\n"
            "1234567.5 -98765.125\r\n"
            "0.00012345   -5E-05\r\n"
            " 1.23456    1E-07\r\n"
            "   .1000 123456.789\r\n");
  EXPECT_EQ(data::countCompleteRows(k), 7);
}

// Typed data saved and read back by the text reader keep their variables: the
// row with only a second value is missing in the first (one illegal value).
// Descriptives by hand: KEYBRD1 = 5, -.5, 1234567.5; KEYBRD2 = 7, 7.25, -98765.125.
TEST(KeyboardFile, RoundTripThroughTheTextReader) {
  core::KeyboardData k;
  k.rows[1] = {5, 7};
  k.rows[2] = {M, 7.25};
  k.rows[3] = {2, M};
  testing_support::ProcedureRequest req;
  req.dataName = "typed.Dat";
  req.dataText = data::keyboardFileText("KEYBRD1", "KEYBRD2", k);
  req.marks = {{"KEYBRD1", 'x'}, {"KEYBRD2", 'x'}};
  req.commands = {301};
  const testing_support::ProcedureResult r = testing_support::runProcedure(req);
  ASSERT_EQ(r.error, "");
  // KEYBRD1: 5, 2 -> mean 3.5, sd 2.12; KEYBRD2: 7, 7.25 -> mean 7.125, sd .18.
  EXPECT_NE(r.report.find("KEYBRD1          3.50       2.12      2.00      5.00      2"),
            std::string::npos) << r.report;
  EXPECT_NE(r.report.find("KEYBRD2          7.13        .18      7.00      7.25      2"),
            std::string::npos) << r.report;
}

struct SaveDirectory {
  fs::path dir = fs::path("/tmp") / ("okb" + std::to_string(::getpid()));
  SaveDirectory() { fs::create_directories(dir); }
  ~SaveDirectory() { fs::remove_all(dir); }
};

// An existing file is overwritten only after "Y"; "N" opens the name dialog
// again, as does a name that cannot be created.
TEST(SaveKeyboardData, OverwriteAndCreationErrors) {
  SaveDirectory d;
  const std::string base = d.dir.string() + "/A";
  std::ofstream(base + ".Dat", std::ios::binary) << "old";
  {
    Entry e(base + "<F10>N<Esc>");
    e.state().data.keyboard.rows[1] = {1, 2};
    ui::saveKeyboardData(e.state());
    EXPECT_TRUE(e.sawText("File exist.  Overwrite (Y/N) ? "));
    EXPECT_EQ(dialog_testing::readText(base + ".Dat"), "old");
  }
  {
    Entry e(base + "<F10>y");
    e.state().data.keyboard.rows[1] = {1, 2};
    ui::saveKeyboardData(e.state());
    EXPECT_EQ(dialog_testing::readText(base + ".Dat"),
              " KEYBRD1  KEYBRD2\r\n  1.0000   2.0000\r\n");
  }
  {
    Entry e(d.dir.string() + "/no/B<F10><Enter><Esc>");
    ui::saveKeyboardData(e.state());
    EXPECT_TRUE(e.sawText("Path not found"));
    EXPECT_FALSE(fs::exists(d.dir / "no"));
  }
}

// Awkward values typed, passed through on a second visit, saved and opened
// again come back as the very numbers typed (strtod of the typed text).
TEST(SaveKeyboardData, TypedValuesReadBackExactly) {
  SaveDirectory d;
  const std::vector<std::string> typed = {"0.00012345", "-0.00005",   "123456.789", "1.23456",
                                          "1234567890", "-.00000001", "3.14159265", "-98765.125",
                                          "99.9999",    "100"};
  std::string keys;
  for (const std::string& t : typed) keys += t + "<Enter>";
  keys += "<F10>";
  for (size_t i = 0; i < typed.size(); ++i) keys += "<Enter>";
  keys += "<F10>ROUND<Enter>";
  Entry e(keys);
  auto& st = e.state();
  st.options.dataDirectory.set(d.dir.string());
  st.programDirectory = d.dir.string() + "/";
  ui::runKeyboardEntry(st);
  ui::runKeyboardEntry(st);
  ui::saveKeyboardData(st);
  ASSERT_TRUE(data::openDataFile(st, (d.dir / "ROUND.Dat").string()));
  ASSERT_EQ(st.data.dict.caseCount, 5);
  data::rewindCases(st);
  data::readCaseBlock(st);
  for (size_t i = 0; i < typed.size(); ++i)
    EXPECT_EQ(st.data.block.slot(int(i / 2) + 1, int(i % 2) + 1), std::strtod(typed[i].c_str(), nullptr))
        << typed[i];
}

// Enter saves as F10 does; a name without a directory goes into the data
// directory; a text data extension typed is kept, anything else gets ".Dat";
// the report says where the file went, and the data count as saved.
TEST(SaveKeyboardData, NameDirectoryAndReport) {
  const struct {
    const char* typed;
    const char* file;
  } cases[] = {{"dose", "dose.Dat"},     {"dose.dat", "dose.dat"}, {"DOSE.CSV", "DOSE.CSV"},
               {"dose.Txt", "dose.Txt"}, {"v1.2", "v1.2.Dat"}};
  for (const auto& c : cases) {
    SaveDirectory d;
    Entry e(std::string(c.typed) + "<Enter>");
    auto& st = e.state();
    st.options.dataDirectory.set(d.dir.string());
    st.data.keyboard.rows[1] = {1, 2};
    st.data.keyboardUnsaved = true;
    const std::string report = (d.dir / "REPORT.LST").string();
    st.options.outputToDisk = 1;
    ASSERT_EQ(report::openReportFile(st, report), 0);
    ui::saveKeyboardData(st);
    report::closeReportFile(st);
    EXPECT_EQ(dialog_testing::readText((d.dir / c.file).string()),
              " KEYBRD1  KEYBRD2\r\n  1.0000   2.0000\r\n") << c.typed;
    EXPECT_NE(dialog_testing::readText(report).find("Keyboard data saved as " +
                                                    (d.dir / c.file).string()),
              std::string::npos) << c.typed;
    EXPECT_FALSE(st.data.keyboardUnsaved) << c.typed;
  }
}

}  // namespace
