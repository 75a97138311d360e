// The command line: the program's own options, the one-letter switches read from
// the first nine remaining parameters, and what the switches do end to end.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "run_program.h"

namespace fs = std::filesystem;
using testing_support::freshHome;
using testing_support::readFile;
using testing_support::runKeys;
using testing_support::writeFile;

namespace {

std::vector<std::string> repeated(const std::string& arg, int times, const std::string& last) {
  std::vector<std::string> v(size_t(times), arg);
  v.push_back(last);
  return v;
}

}  // namespace

TEST(CommandLine, ArgumentsToSwitchesOrError) {
  struct Case {
    std::vector<std::string> args;
    bool compact, extended, monochrome;
    const char* keysFile;
    const char* error;  // part of the message; "" when the line is usable
  } cases[] = {
      // Paths of the program's own options are not searched for switches.
      {{"--keys", "scripts/Cases.keys"}, false, false, false, "scripts/Cases.keys", ""},
      {{"--keys", "/Ext/-c.keys", "--screen", "-M/Extended.txt"}, false, false, false,
       "/Ext/-c.keys", ""},
      {{"--keys", "k", "/E"}, false, true, false, "k", ""},
      {{"/C"}, true, false, false, "", ""},
      {{"-e"}, false, true, false, "", ""},
      {{"/m", "-C"}, true, false, true, "", ""},
      {{"/C/E/M"}, true, true, true, "", ""},
      // The ninth parameter still counts; the tenth is not read.
      {repeated("/M", 8, "/E"), false, true, true, "", ""},
      {repeated("/M", 9, "/E"), false, false, true, "", ""},
      {{"/X"}, false, false, false, "", "unknown switch \"/X\""},
      {{"--keys"}, false, false, false, "", "option --keys needs a file name"},
      {{"--screen", "s.txt"}, false, false, false, "", "--screen needs --keys"},
      {{"--frobnicate"}, false, false, false, "", "unknown option \"--frobnicate\""},
  };
  for (const auto& c : cases) {
    std::ostringstream name;
    for (const auto& a : c.args) name << a << ' ';
    app::CommandLine cl = app::parseCommandLine(c.args);
    if (*c.error) {
      EXPECT_NE(cl.error.find(c.error), std::string::npos) << name.str() << "-> " << cl.error;
      continue;
    }
    EXPECT_EQ(cl.error, "") << name.str();
    EXPECT_EQ(cl.compact, c.compact) << name.str();
    EXPECT_EQ(cl.extended, c.extended) << name.str();
    EXPECT_EQ(cl.monochrome, c.monochrome) << name.str();
    EXPECT_EQ(cl.keysFile, c.keysFile) << name.str();
  }
}

// "/M" chooses the monochrome colours only: it must not stop the 43/50-line mode.
class ExtendedLines : public ::testing::TestWithParam<const char*> {};

TEST_P(ExtendedLines, StatusLineOnRowFiftyOnly) {
  auto dir = freshHome("extended_lines");
  auto r = runKeys(dir, "<Esc><Snap>", GetParam(), 50);
  ASSERT_GE(r.screens.size(), 1u) << r.stderrText;
  // Read as 50-line screens, two 25-line snapshots would also end in a status
  // line: it must stand on row 50 and on no row above it.
  std::vector<std::string> rows;
  std::istringstream in(r.screens[0]);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_NE(rows[49].find("F1-Help"), std::string::npos) << r.screens[0];
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                          [](const std::string& row) {
                            return row.find("F1-Help") != std::string::npos;
                          }),
            1)
      << r.screens[0];
}

INSTANTIATE_TEST_SUITE_P(Alone, ExtendedLines, ::testing::Values("/E"));
INSTANTIATE_TEST_SUITE_P(WithMonochrome, ExtendedLines, ::testing::Values("/E /M", "-m -e"));

struct BadLine {
  const char* args;
  int exitCode;
  const char* message;  // on standard error
};

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, GivesAClearMessage) {
  auto dir = freshHome("badline");
  writeFile(dir / "ok.keys", "<Esc>FQ");
  writeFile(dir / "bad.keys", "<Esc>F\n  <Bogus>Q");
  std::string cmd = "cd '" + dir.string() + "' && ORDINEX_HOME='" + dir.string() + "' '" +
                    ORDINEX_EXE + "' " + GetParam().args + " >out.txt 2>err.txt";
  int st = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(st), GetParam().exitCode);
  std::string err = readFile(dir / "err.txt") + readFile(dir / "out.txt");
  EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Program, BadCommandLine,
    ::testing::Values(
        BadLine{"--keys bad.keys", 2, "unknown key \"<Bogus>\" at line 2, column 3"},
        BadLine{"--keys ok.keys /X", 2, "unknown switch \"/X\""},
        BadLine{"--keys missing.keys", 2, "cannot read key script"},
        BadLine{"--keys .", 2, "cannot read key script"},
        BadLine{"--frobnicate", 2, "unknown option \"--frobnicate\""},
        BadLine{"--help", 0, "Usage: ordinex"},
        BadLine{"--version", 0, "ORDINEX 1.0\n"},
        BadLine{"--keys ok.keys --record", 2, "option --record needs a file name"},
        BadLine{"--keys ok.keys --record no/such/dir.keys", 2,
                "cannot write the record file \"no/such/dir.keys\""}));
