// The keyboard entry screen and saving typed data.
#include "ui/keyboard_entry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/procedure_run.h"
#include "data/dictionary.h"
#include "data/keyboard_file.h"
#include "dialog_harness.h"

namespace {

namespace fs = std::filesystem;
using dialog_testing::Harness;
constexpr double M = core::systemMissing;

struct Entry : Harness {
  explicit Entry(const std::string& keys) : Harness(keys) { data::setUpDataSet(*st); }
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

// The saved lines by hand; a missing first value is written as "." so that it
// comes back missing, and wide values keep every digit.
TEST(KeyboardFile, LinesOfTheSavedFile) {
  core::ProgramState st;
  core::KeyboardData k;
  k.rows[1] = {5, 7};
  k.rows[2] = {M, 7.25};
  k.rows[4] = {-0.5, M};
  k.rows[5] = {1234567.5, -98765.125};
  EXPECT_EQ(data::keyboardFileText(st, "AGE", "KEYBRD2", k),
            "     AGE  KEYBRD2\r\n"
            "  5.0000   7.0000\r\n"
            "       .   7.2500\r\n"
            "  -.5000 \r\n"
            " 1234567.5000  -98765.1250\r\n");
  EXPECT_EQ(data::countCompleteRows(k), 2);
}

// Typed data saved and read back by the text reader keep their variables: the
// row with only a second value is missing in the first (one illegal value).
// Descriptives by hand: KEYBRD1 = 5, -.5, 1234567.5; KEYBRD2 = 7, 7.25, -98765.125.
TEST(KeyboardFile, RoundTripThroughTheTextReader) {
  core::ProgramState st;
  core::KeyboardData k;
  k.rows[1] = {5, 7};
  k.rows[2] = {M, 7.25};
  k.rows[3] = {2, M};
  testing_support::ProcedureRequest req;
  req.dataName = "typed.Dat";
  req.dataText = data::keyboardFileText(st, "KEYBRD1", "KEYBRD2", k);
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

}  // namespace
