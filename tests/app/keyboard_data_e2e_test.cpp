// End to end: a user types two variables, analyses them in keyboard mode, saves
// them as a .Dat file and opens that file: the same Descriptives both times.
#include <gtest/gtest.h>

#include "run_program.h"

namespace fs = std::filesystem;
using namespace testing_support;

TEST(KeyboardData, TypeAnalyseSaveAndOpenAgain) {
  fs::path dir = freshHome("keyboard_e2e");
  // Variables/Keyboard entry: rows (5, 7), (3, 4) and a row with only the second
  // value 6; F10 keeps them. Entry mode KEYBOARD; both variables x; Descriptives.
  // File/save Keyboard as AVERAGE (first in the chooser, before the
  // runner's .txt files); entry mode FILE; File/Open the saved file (the
  // cursor starts on it, past ".."); both variables x; Descriptives; Quit.
  const std::string keys =
      "<Esc>VK5<Enter>7<Enter>3<Enter>4<Enter><Tab>6<Enter><F10>"
      "VE<Down><Enter>VC<Ctrl-X><Enter>DD"
      "FKAVERAGE<F10>"
      "VE<Up><Enter>FO<Enter>VC<Ctrl-X><Enter>DDFQ";
  testing_support::Run r = runKeys(dir, keys);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(readFile(dir / "AVERAGE.Dat"),
            " KEYBRD1  KEYBRD2\r\n"
            "  5.0000   7.0000\r\n"
            "  3.0000   4.0000\r\n"
            "       .   6.0000\r\n");
  // By hand: KEYBRD1 = 5, 3: mean 4, sd sqrt(2) = 1.41; KEYBRD2 = 7, 4, 6: mean
  // 5.67, sd sqrt(14/3 / 2) = 1.53.
  const std::string first = "KEYBRD1          4.00       1.41      3.00      5.00      2  ";
  const std::string second = "KEYBRD2          5.67       1.53      4.00      7.00      3  ";
  const std::string report = readFile(dir / "ORDINEX.LST");
  const size_t saved = report.find("AVERAGE.Dat file has been translated");
  ASSERT_NE(saved, std::string::npos) << report;
  EXPECT_NE(report.find("     1 illegal values (recode as missing)", saved), std::string::npos)
      << report;
  for (const std::string& line : {first, second}) {
    const size_t typed = report.find(line);
    EXPECT_LT(typed, saved) << line << "\n" << report;
    EXPECT_NE(report.find(line, saved), std::string::npos) << line << "\n" << report;
  }
  fs::remove_all(dir);
}

// Frequencies in keyboard mode: a row with only the other value typed is a
// missing case; the untyped rows of the 200 are no cases at all. By hand:
// KEYBRD1 = 5, 3, 5 and one missing: 5 is 2 of 4 cases (50.0 %), 2 of 3 valid
// (66.7 %); mean 4.3333, standard error sqrt(4/3) / sqrt(3) = .6667, median 5.
TEST(KeyboardData, FrequenciesInKeyboardMode) {
  fs::path dir = freshHome("keyboard_frequencies");
  testing_support::Run r = runKeys(
      dir, "<Esc>VK5<Enter>7<Enter>3<Enter>4<Enter>5<Enter>6<Enter><Tab>8<Enter><F10>"
           "VE<Down><Enter>VC<Ctrl-X><Enter>DF<F10>FQY");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string report = readFile(dir / "ORDINEX.LST");
  EXPECT_NE(report.find("FREQUENCIES: KEYBRD1"), std::string::npos) << report;
  EXPECT_NE(report.find(" 5.0000         2     50.0     66.7    100.0"),
            std::string::npos) << report;
  EXPECT_NE(report.find("   Mean         4.3333       Std Err       .6667       Median       5.0000"),
            std::string::npos) << report;
  EXPECT_NE(report.find("Valid Cases        3      Missing Cases     1"), std::string::npos)
      << report;
  fs::remove_all(dir);
}

// Opening a data file in keyboard mode makes the file the data analysed and
// the menu says so. By hand: A = 1, 3, 5: mean 3, sd 2.
TEST(KeyboardData, OpeningAFileLeavesKeyboardMode) {
  fs::path dir = freshHome("keyboard_open");
  writeFile(dir / "A.CSV", "A,B\n1,2\n3,4\n5,6\n");
  testing_support::Run r =
      runKeys(dir, "<Esc>VK5<Enter>7<Enter><F10>VE<Down><Enter>"
                   "FO<Enter>VC<Ctrl-X><Enter>DDV<Snap><Esc>FQY");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string report = readFile(dir / "ORDINEX.LST");
  const size_t opened = report.find("A.CSV file has been translated");
  ASSERT_NE(opened, std::string::npos) << report;
  EXPECT_NE(report.find("      3.00       2.00      1.00      5.00      3", opened),
            std::string::npos) << report;
  EXPECT_EQ(report.find("KEYBRD1", opened), std::string::npos) << report;
  ASSERT_EQ(r.screens.size(), 1u);
  EXPECT_NE(r.screens[0].find("Entry: FILE    "), std::string::npos) << r.screens[0];
  fs::remove_all(dir);
}

// Quit asks while typed data were never saved: N keeps the program (the data
// are then saved with Enter), and once saved Quit no longer asks.
TEST(KeyboardData, QuitAsksWhileTypedDataAreUnsaved) {
  fs::path dir = freshHome("keyboard_quit");
  testing_support::Run r = runKeys(dir, "<Esc>VK5<Enter>7<Enter><F10>FQ<Snap>NFKDOSE<Enter>FQ");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_EQ(r.screens.size(), 1u);
  EXPECT_NE(r.screens[0].find("Keyboard data not saved. Quit anyway (Y/N) ?"), std::string::npos)
      << r.screens[0];
  EXPECT_EQ(readFile(dir / "DOSE.Dat"), " KEYBRD1  KEYBRD2\r\n  5.0000   7.0000\r\n");
  EXPECT_NE(readFile(dir / "ORDINEX.LST").find("Keyboard data saved as " + (dir / "DOSE.Dat").string()),
            std::string::npos);
  fs::remove_all(dir);
}
