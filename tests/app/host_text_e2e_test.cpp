// End to end: a data file with a UTF-8 name and UTF-8 variable names (one
// with a character the console lacks) reads the same in the file chooser,
// the variable chooser, the report window, the report file and the report
// browser; the report file is UTF-8 with LF line ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;
constexpr auto npos = std::string::npos;

TEST(HostText, Utf8NamesReadTheSameEverywhere) {
  fs::path dir = fs::canonical(freshHome("host_text"));
  fs::create_directories(dir / "data");
  // 日 is not in the console's character set: it shows as "?".
  writeFile(dir / "data" / "UTF8 ñame.csv", "ÄGE,Größe,Ω日\n30,1.80,1\n40,1.70,2\n");
  // Into "data", a snapshot of the chooser, open the file; the variable
  // chooser, all marked x; Descriptives; the browser from the report's start.
  testing_support::Run r = runKeys(dir,
                  "<Esc>FO<Enter><Snap><Enter>"
                  "VC<Snap><Ctrl-X><Enter>"
                  "DD<Snap>"
                  "<F2><Home><Snap><Esc>FQ");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_EQ(r.screens.size(), 4u);
  const std::string& chooser = r.screens[0];
  const std::string& variables = r.screens[1];
  const std::string& window = r.screens[2];
  const std::string& browser = r.screens[3];
  EXPECT_NE(chooser.find(" UTF8 ñame.c~"), npos) << chooser;
  for (const char* name : {"ÄGE", "GRößE", "Ω?"}) {
    EXPECT_NE(variables.find(name), npos) << name << "\n" << variables;
    EXPECT_NE(window.find("\n" + std::string(name) + " "), npos) << name << "\n" << window;
    EXPECT_NE(browser.find("\n" + std::string(name) + " "), npos) << name << "\n" << browser;
  }
  const std::string translated = "The UTF8 ñame.csv file has been translated";
  EXPECT_NE(window.find(translated), npos) << window;
  EXPECT_EQ(browser.find(translated), 0u) << browser;

  const fs::path lst = dir / "ORDINEX.LST";
  const std::string report = readFile(lst);
  EXPECT_EQ(report.find(translated), 0u) << report;
  EXPECT_NE(report.find("\nÄGE "), npos) << report;
  EXPECT_NE(report.find("\nGRößE "), npos) << report;
  EXPECT_NE(report.find("\nΩ? "), npos) << report;
  EXPECT_EQ(report.find('\r'), npos);
  // The host's own converter takes the file as UTF-8.
  const std::string iconv = "iconv -f UTF-8 -t UTF-32 '" + lst.string() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(iconv.c_str()), 0);
  fs::remove_all(dir);
}

}  // namespace
