// End to end: open a data file through the file chooser, find its summary in
// the report file, page the report with F2 and ask for help with F1 on a menu item.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;
constexpr auto npos = std::string::npos;

TEST(OpenBrowseHelp, ChooserReportBrowserAndMenuHelp) {
  fs::path dir = fs::canonical(freshHome("open_browse_help"));
  fs::copy_file(fs::path(ORDINEX_BINARY_DIR) / "ORDINEX.HLP", dir / "ORDINEX.HLP");
  fs::create_directories(dir / "samples");
  writeFile(dir / "samples" / "class.csv",
            "* Heights and weights\nSEX,HEIGHT,WEIGHT\n1,172.5,68\n2,160.0,\n1,181.2,80\n");
  // The Data disk option is empty, so the chooser starts in the working directory,
  // on its second entry (past ".."): Enter goes into "samples", Enter opens class.csv.
  testing_support::Run r = runKeys(dir,
                  "FO<Snap><Enter><Snap><Enter>"
                  "<F2><Home><Snap><Esc>"
                  "F<Down><F1><Snap><Esc>Q");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_EQ(r.screens.size(), 4u);
  EXPECT_NE(r.screens[0].find(" Directory " + dir.string() + "/ "), npos) << r.screens[0];
  EXPECT_NE(r.screens[0].find("/samples"), npos);
  EXPECT_NE(r.screens[1].find(" Directory " + dir.string() + "/samples/ "), npos);
  EXPECT_NE(r.screens[1].find("class.csv"), npos);

  std::string report = readFile(dir / "ORDINEX.LST");
  EXPECT_NE(report.find("The class.csv file has been translated"), npos) << report;
  EXPECT_NE(report.find("3 cases"), npos) << report;

  // F2: the report browser over the whole screen, from the report's first line.
  EXPECT_EQ(r.screens[2].find("The class.csv file has been translated"), 0u) << r.screens[2];
  EXPECT_NE(r.screens[2].find("PgUp PgDn Home End"), npos);
  EXPECT_NE(r.screens[2].find("Esc-exit"), npos);

  // F1 on the item I/O options: its help topic, in the help window.
  EXPECT_NE(r.screens[3].find("Where the reports go and where the data files are"), npos)
      << r.screens[3];
  EXPECT_NE(r.screens[3].find("F1 More help"), npos);
  fs::remove_all(dir);
}

}  // namespace
