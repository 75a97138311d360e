// End to end: a user opens a file, chooses variables and runs Descriptives from
// the menu; the report file holds the table.
#include <gtest/gtest.h>

#include "../support/report_text.h"
#include "run_program.h"

namespace fs = std::filesystem;
using namespace testing_support;

TEST(DescriptivesFromTheMenu, OpenChooseAndDescribe) {
  fs::path dir = freshHome("descriptives_e2e");
  fs::create_directories(dir / "data");
  writeFile(dir / "data" / "class.csv", "* Two scores and a count\nA,B,C\n1,2,7\n2,4,\n3,4,10\n4,5,9\n");
  // Enter goes into "data" (the cursor starts past ".."), Enter opens class.csv;
  // Variables/Choose, Ctrl-X marks all three x; Describe/Descriptives; File/Quit.
  testing_support::Run r = runKeys(dir, "<Esc>FO<Enter><Enter>VC<Ctrl-X><Enter>DDFQ");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  // By hand: A = 1,2,3,4: mean 2.5, sd sqrt(5/3) = 1.291; B = 2,4,4,5: mean 3.75,
  // sd sqrt(4.75/3) = 1.258; C = 7,10,9 (the empty field is missing): mean 8.667,
  // sd sqrt(4.667/2) = 1.528.
  const std::string expected =
      "The class.csv file has been translated to a temporary system file\r\n"
      "     1 illegal values (recode as missing)\r\n"
      "\r\n"
      "The class.csv file contains\r\n"
      "         4 cases, each consisting of\r\n"
      "         3 variables (including system variables)\r\n" +
      std::string(80, '-') + "\r\n" +
      "DESCRIPTIVE\r\n"
      "\r\n"
      "Variable         Mean    Std Dev   Minimum   Maximum      N  Label\r\n"
      "\r\n"
      "A                2.50       1.29      1.00      4.00      4  \r\n"
      "B                3.75       1.26      2.00      5.00      4  \r\n"
      "C                8.67       1.53      7.00     10.00      3  \r\n" +
      std::string(80, '-') + "\r\n";
  EXPECT_EQ(programReportText(readFile(dir / "ORDINEX.LST")), expected);
  EXPECT_FALSE(fs::exists(dir / "ORDINEX.TMP"));  // deleted at Quit
  fs::remove_all(dir);
}

TEST(DescriptivesFromTheMenu, WithoutADataSetTheFileChooserFollows) {
  fs::path dir = freshHome("descriptives_no_file");
  testing_support::Run r = runKeys(dir, "<Esc>DD<Snap><Enter><Snap>");
  EXPECT_EQ(r.exitCode, 3);
  ASSERT_GE(r.screens.size(), 2u);
  EXPECT_NE(r.screens[0].find("No open file"), std::string::npos) << r.screens[0];
  EXPECT_NE(r.screens[1].find("Directory "), std::string::npos) << r.screens[1];
  fs::remove_all(dir);
}

TEST(DescriptivesFromTheMenu, SelectionFromTheDialogFiltersTheCases) {
  fs::path dir = freshHome("descriptives_selection_e2e");
  fs::create_directories(dir / "data");
  writeFile(dir / "data" / "sel.csv",
            "* Two measures\nA,B\n0.1,4\n0.2,6\n0.3,8\n,10\n0.05,7\n0.1,5\n");
  // Variables/Selection: "y" turns it on, then A <> .1 ("<<" is a literal "<"), F10.
  testing_support::Run r =
      runKeys(dir, "<Esc>FO<Enter><Enter>VC<Ctrl-X><Enter>VSya<Enter><<><Enter>.1<F10>DDFQ");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  // The cases holding 0.1 are left out (the case value meets the constant in the
  // same precision) and so is the case whose A is missing. R 4.2 on the cases with
  // A != 0.1: A = 0.2, 0.3, 0.05: mean .1833, sd .1258; B = 6, 8, 7: mean 7, sd 1.
  // A's range .25 gives two decimals by the automatic rule.
  const std::string lst = programReportText(readFile(dir / "ORDINEX.LST"));
  const std::string expected =
      "DESCRIPTIVE\r\n"
      "\r\n"
      "  SELECTION: A <> .1\r\n"
      "\r\n"
      "Variable         Mean    Std Dev   Minimum   Maximum      N  Label\r\n"
      "\r\n"
      "A                 .18        .13       .05       .30      3  \r\n"
      "B                7.00       1.00      6.00      8.00      3  \r\n" +
      std::string(80, '-') + "\r\n";
  const size_t at = lst.find("DESCRIPTIVE");
  ASSERT_NE(at, std::string::npos) << lst;
  EXPECT_EQ(lst.substr(at), expected);
  fs::remove_all(dir);
}
