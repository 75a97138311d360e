// End to end: the plant-growth sample as a text file, a dBASE table (written
// by shapelib's dbfadd), an SPSS/PC+ system file and a Lotus worksheet (both
// written by tools/make_data_samples) opened through the file chooser and
// described by Descriptives. Every format gives the same numbers, which R 4.2
// and PSPP 1.6 (DESCRIPTIVES on growth.txt and on growth.sys) give too:
// FERT mean 2, sd .8321; HEIGHT (26 plants) mean 23.4615, sd 3.9476;
// LEAVES mean 7.7778, sd 1.5765.
#include <gtest/gtest.h>

#include <cstring>

#include "../support/report_text.h"
#include "run_program.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

struct Format {
  const char* file;
  const char* afterOpen;  // keys between opening the file and the variables
  const char* kindLine;   // the report's first line
};

class DataFormats : public ::testing::TestWithParam<Format> {};

std::string lineStarting(const std::string& text, const std::string& start) {
  size_t at = text.find("\r\n" + start);
  if (at == std::string::npos) return "";
  at += 2;
  return text.substr(at, text.find("\r\n", at) - at);
}

TEST_P(DataFormats, DescriptivesGiveTheSameNumbers) {
  const Format& f = GetParam();
  fs::path dir = freshHome(std::string("formats_") + (std::strchr(f.file, '.') + 1));
  fs::create_directories(dir / "data");
  fs::copy_file(fs::path(ORDINEX_SOURCE_DIR) / "resources/samples" / f.file, dir / "data" / f.file);
  // Enter goes into "data", Enter opens the file; Variables/Choose marks all
  // with Ctrl-X; Describe/Descriptives; File/Quit.
  testing_support::Run r = runKeys(dir, std::string("<Esc>FO<Enter><Enter>") + f.afterOpen +
                           "VC<Ctrl-X><Enter>DDFQ");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string lst = programReportText(readFile(dir / "ORDINEX.LST"));
  EXPECT_EQ(lst.substr(0, lst.find("\r\n")), f.kindLine);
  EXPECT_NE(lst.find("\r\n        27 cases, each consisting of\r\n"), std::string::npos) << lst;
  EXPECT_EQ(lineStarting(lst, "FERT ").substr(0, 61),
            "FERT             2.00        .83      1.00      3.00     27  ");
  EXPECT_EQ(lineStarting(lst, "HEIGHT ").substr(0, 61),
            "HEIGHT          23.46       3.95     16.30     32.10     26  ");
  EXPECT_EQ(lineStarting(lst, "LEAVES ").substr(0, 61),
            "LEAVES           7.78       1.58      4.00     12.00     27  ");
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Growth, DataFormats,
    ::testing::Values(
        Format{"growth.txt", "", "The growth.txt file has been translated to a temporary system file"},
        Format{"growth.dbf", "", "This is a DBASE III file"},
        Format{"growth.sys", "", "This is a SPSS/PC+ system file"},
        // The range prompt takes the letters in capitals.
        Format{"growth.wk1", "a1..c28<Enter>", "This is a LOTUS file"}),
    [](const ::testing::TestParamInfo<Format>& p) {
      std::string n = p.param.file;
      return n.substr(n.find('.') + 1);
    });

// The SPSS/PC+ file brings its variable labels into the Label column.
TEST(DataFormatsLabels, SpssVariableLabelsShown) {
  fs::path dir = freshHome("formats_labels");
  fs::create_directories(dir / "data");
  fs::copy_file(fs::path(ORDINEX_SOURCE_DIR) / "resources/samples/growth.sys",
                dir / "data/growth.sys");
  testing_support::Run r = runKeys(dir, "<Esc>FO<Enter><Enter>VC<Ctrl-X><Enter>DDFQ");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string lst = programReportText(readFile(dir / "ORDINEX.LST"));
  EXPECT_EQ(lineStarting(lst, "HEIGHT ").substr(61), "Height after six weeks (cm)");
  // The system variables of the file are listed too: $CASENUM counts 1 to 27.
  EXPECT_EQ(lineStarting(lst, "$CASENUM ").substr(0, 61),
            "$CASENUM        14.00       7.94      1.00     27.00     27  ");
  fs::remove_all(dir);
}

// The range prompt: a framed window with "RANGE:"; an unusable range is
// refused and asked again; Escape leaves no data set open.
TEST(DataFormatsLabels, LotusRangePrompt) {
  fs::path dir = freshHome("formats_range");
  fs::create_directories(dir / "data");
  fs::copy_file(fs::path(ORDINEX_SOURCE_DIR) / "resources/samples/growth.wk1",
                dir / "data/growth.wk1");
  testing_support::Run r = runKeys(dir, "<Esc>FO<Enter><Enter><Snap>c1..a5<Enter><Snap><Enter><Snap><Esc>FQ");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_GE(r.screens.size(), 3u);
  auto row = [&](const std::string& screen, int n) {
    size_t at = 0;
    for (int i = 1; i < n; ++i) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
  };
  EXPECT_NE(row(r.screens[0], 12).find("RANGE:"), std::string::npos) << r.screens[0];
  EXPECT_NE(r.screens[1].find("Invalid Range"), std::string::npos) << r.screens[1];
  EXPECT_NE(row(r.screens[2], 12).find("RANGE: C1..A5"), std::string::npos) << r.screens[2];
  EXPECT_EQ(readFile(dir / "ORDINEX.LST").find("LOTUS"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
