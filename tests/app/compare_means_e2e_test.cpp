// End to end: Means, Oneway, the t-test and the correlation matrix from the
// menu, and the option byte that tells Means from Oneway.
#include <gtest/gtest.h>

#include "run_program.h"

namespace fs = std::filesystem;
using namespace testing_support;

// G is the grouping variable (x), Y the measure (y); each command writes its
// title and the pair to the report file.
TEST(CompareFromTheMenu, EachCommandReports) {
  fs::path dir = freshHome("compare_e2e");
  fs::create_directories(dir / "data");
  writeFile(dir / "data" / "groups.csv", "G,Y\n1,3\n1,5\n1,4\n2,8\n2,9\n2,7\n2,6\n");
  // Variables/Choose: X marks G, Y marks Y. Compare/Oneway, Describe/Means,
  // Compare/T-test and Compare/Correlation, each dialog taken as it stands (F10).
  testing_support::Run r = runKeys(dir, "<Esc>FO<Enter><Enter>VCXY<Enter>CO<F10>DMCT<F10>CC<F10>FQ");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string lst = readFile(dir / "ORDINEX.LST");
  size_t at = 0;
  for (const char* title : {"ONEWAY:  Y by  G", "Between Groups", "MEAN:  Y by  G",
                            "Entire Population", "INDEPENDENT SAMPLES T-TEST:  Y With  G",
                            "Pooled Variance Estimate", "CORRELATION MATRIX: Pearson",
                            "Probability 2-tailed"}) {
    const size_t found = lst.find(title, at);
    ASSERT_NE(found, std::string::npos) << title << "\n" << lst;
    at = found;
  }
  EXPECT_EQ(lst.find("not available"), std::string::npos);
  fs::remove_all(dir);
}

// In keyboard mode a two-list command first asks for the variables; once they are
// marked, Oneway sets meansAsOneway even when its dialog is left with Escape, and
// Means sets it to 0 again. Save options writes the byte at offset 218.
TEST(CompareFromTheMenu, OnewayAndMeansSetMeansAsOneway) {
  struct Case {
    const char* keys;
    int want;
  };
  const std::string keyboardMode = "<Esc>VE<Down><Enter>";
  const std::string markXY = "CO<Snap><Enter>XY<Enter>";
  for (Case c : {Case{"CO<Esc>FSFQ", 1}, Case{"CO<Esc>DMFSFQ", 0}, Case{"DMCO<Esc>FSFQ", 1}}) {
    auto dir = freshHome("compare_means_as_oneway");
    auto r = runKeys(dir, keyboardMode + markXY + c.keys);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_GE(r.screens.size(), 1u);
    EXPECT_NE(r.screens[0].find("Missing variable definition"), std::string::npos)
        << r.screens[0];
    std::string def = readFile(dir / "ORDINEX.DEF");
    ASSERT_EQ(def.size(), 348u);
    EXPECT_EQ(int(def[218]), c.want) << c.keys;
    // Oneway left with Escape ran nothing; Means ran on the (empty) keyboard data.
    const std::string lst = readFile(dir / "ORDINEX.LST");
    EXPECT_EQ(lst.find("ONEWAY"), std::string::npos) << c.keys;
    EXPECT_EQ(lst.find("MEAN:") != std::string::npos, std::string(c.keys).find("DM") != std::string::npos)
        << c.keys << "\n" << lst;
    fs::remove_all(dir);
  }
}
