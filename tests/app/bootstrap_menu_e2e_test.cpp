// End to end: the /B switch puts the Bootstrap menu on the bar after Npar, with
// its hot key, its help and the wrap-around; a user runs the univariate
// simulation from it. Without the switch the bar keeps its five menus.
#include <gtest/gtest.h>

#include "run_program.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

fs::path homeWithData(const std::string& name) {
  fs::path dir = freshHome(name);
  fs::create_directories(dir / "data");
  writeFile(dir / "data" / "w.csv", "A\n3\n5\n8\n6\n4\n7\n9\n12\n");
  return dir;
}

const std::string openAndMark = "<Esc>FO<Enter><Enter>VC<Ctrl-X><Enter>";

}  // namespace

TEST(BootstrapMenu, SwitchShowsTheSixthMenu) {
  for (const std::string sw : {"/B", "-b"}) {
    fs::path dir = homeWithData("bootstrap_menu");
    fs::copy_file(fs::path(ORDINEX_BINARY_DIR) / "ORDINEX.HLP", dir / "ORDINEX.HLP");
    // B pulls the menu down; F1 shows the item's help; Left from File wraps to it.
    testing_support::Run r = runKeys(dir, "<Esc>B<Snap><F1><Snap><Esc><Esc>F<Left><Snap><Right><Snap><Esc>FQ", sw);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_GE(r.screens.size(), 4u);
    const std::string bar = r.screens[0].substr(0, 80);
    EXPECT_EQ(bar.find("Bootstrap"), 51u) << bar;  // column 52: after Npar and the gap
    EXPECT_NE(r.screens[0].find(" Univariate "), std::string::npos) << r.screens[0];
    EXPECT_NE(r.screens[0].find(" Random     "), std::string::npos) << r.screens[0];
    EXPECT_NE(r.screens[1].find("Univariate"), std::string::npos);
    EXPECT_NE(r.screens[1].find("For every marked variable"), std::string::npos) << r.screens[1];
    EXPECT_NE(r.screens[2].find(" Bivariate  "), std::string::npos) << r.screens[2];
    // Right from Bootstrap wraps to File.
    EXPECT_NE(r.screens[3].find(" Open file "), std::string::npos) << r.screens[3];
    fs::remove_all(dir);
  }
}

TEST(BootstrapMenu, WithoutTheSwitchTheBarHasFiveMenus) {
  fs::path dir = homeWithData("bootstrap_menu_off");
  testing_support::Run r = runKeys(dir, "<Esc>B<Snap>F<Left><Snap><Esc>FQ");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_GE(r.screens.size(), 2u);
  EXPECT_EQ(r.screens[0].find("Bootstrap"), std::string::npos) << r.screens[0];
  EXPECT_EQ(r.screens[0].find("Univariate"), std::string::npos);
  EXPECT_NE(r.screens[1].find("Mann-Whitney"), std::string::npos) << r.screens[1];  // Left from File: Npar
  fs::remove_all(dir);
}

TEST(BootstrapMenu, UnivariateSimulationFromTheMenu) {
  fs::path dir = homeWithData("bootstrap_univariate");
  // Bootstrap/Univariate, the dialog accepted with F10 (shipped options: the mean,
  // 1000 samples, clock seed, descriptive statistics and intervals).
  testing_support::Run r = runKeys(dir, openAndMark + "BU<F10>FQ", "/B");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string lst = readFile(dir / "ORDINEX.LST");
  EXPECT_NE(lst.find("UNIVARIATE SIMULATION: A"), std::string::npos) << lst;
  EXPECT_NE(lst.find("Using 1000 subsampling with 8 observations  (Seed = "), std::string::npos) << lst;
  // mean(c(3,5,8,6,4,7,9,12)) = 6.75
  EXPECT_NE(lst.find("  Mean =    6.750"), std::string::npos) << lst;
  EXPECT_NE(lst.find("Estimator's descriptive statistics"), std::string::npos);
  EXPECT_NE(lst.find("Bootstrap Confidence intervals"), std::string::npos);
  fs::remove_all(dir);
}
