// The whole program, headless: golden screens of start-up and the menu bar,
// exit codes, and the option file's error paths.
#include <gtest/gtest.h>

#include "run_program.h"

namespace fs = std::filesystem;
using testing_support::freshHome;
using testing_support::readFile;
using testing_support::runKeys;
using testing_support::writeFile;

namespace {

fs::path goldenDir() { return fs::path(ORDINEX_SOURCE_DIR) / "tests/app/golden"; }

// Compares with the golden file; ORDINEX_UPDATE_GOLDEN=1 rewrites it instead
// (the new file must then be checked by eye before it is committed).
void expectGolden(const std::string& name, const std::string& screen) {
  fs::path p = goldenDir() / (name + ".txt");
  if (std::getenv("ORDINEX_UPDATE_GOLDEN")) writeFile(p, screen);
  ASSERT_TRUE(fs::exists(p)) << p;
  EXPECT_EQ(readFile(p), screen) << "screen differs from " << p;
}

struct ScreenCase {
  const char* name;
  const char* keys;
};

}  // namespace

class GoldenScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(GoldenScreen, MatchesGoldenFile) {
  const ScreenCase& c = GetParam();
  auto dir = freshHome(c.name);
  auto r = runKeys(dir, c.keys);
  EXPECT_EQ(r.exitCode, 3) << r.stderrText;  // the script ends before Quit
  ASSERT_GE(r.screens.size(), 1u);
  expectGolden(c.name, r.screens[0]);
}

INSTANTIATE_TEST_SUITE_P(
    MenuBar, GoldenScreen,
    ::testing::Values(
        ScreenCase{"startup_box", "<Snap>"},
        ScreenCase{"bar_after_first_key", "<Esc><Snap>"},
        ScreenCase{"menu_file", "<Enter><Snap>"},  // the start-up key opens menu 1
        ScreenCase{"menu_variables", "<Esc>V<Snap>"},
        ScreenCase{"menu_describe", "<Esc>D<Snap>"},
        ScreenCase{"menu_compare", "<Esc>C<Snap>"},
        ScreenCase{"menu_npar", "<Esc>N<Snap>"},
        ScreenCase{"wrap_npar_to_file", "<Esc>N<Right><Snap>"},
        ScreenCase{"escape_closes_pulldown", "<Esc>F<Esc>C<Down><Down><Esc><Snap>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Program, FileThenQuitEndsWithExitCodeZeroAndRemovesTemporaryFile) {
  auto dir = freshHome("quit");
  writeFile(dir / "ORDINEX.TMP", "left over");
  auto r = runKeys(dir, "<Esc>FQ");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_FALSE(fs::exists(dir / "ORDINEX.TMP"));
  // The report file named by the option file is created empty at start-up.
  EXPECT_TRUE(fs::exists(dir / "ORDINEX.LST"));
}

TEST(Program, QOnTheBarPullsNothingDown) {
  auto dir = freshHome("q_on_bar");
  auto r = runKeys(dir, "<Esc>Q<Snap>");
  EXPECT_EQ(r.exitCode, 3);
  ASSERT_GE(r.screens.size(), 1u);
  // Row 2 stays report background: no pull-down frame.
  std::string row2 = r.screens[0].substr(r.screens[0].find('\n') + 1, 30);
  EXPECT_EQ(row2.find("┌"), std::string::npos) << row2;
}

TEST(Program, ACommandThatRunsNothingTakesItsPulldownAway) {
  // "save Keyboard" has nothing to save yet: the File menu must not stay drawn.
  auto dir = freshHome("nothing_runs");
  auto r = runKeys(dir, "<Esc>FK<Snap>");
  ASSERT_GE(r.screens.size(), 1u);
  EXPECT_EQ(r.screens[0].find("Open file"), std::string::npos) << r.screens[0];
}

TEST(Program, FortyThreeOrFiftyLinesWithTheESwitch) {
  auto dir = freshHome("lines50");
  auto r = runKeys(dir, "<Esc><Snap>", "/E", 50);
  ASSERT_GE(r.screens.size(), 1u);
  // The status line is the 50th row, and the only one: two 25-line screens
  // read as one 50-line text would hold it twice.
  std::string s = r.screens[0];
  size_t lastLine = s.rfind('\n', s.size() - 2);
  EXPECT_NE(s.substr(lastLine).find("F1-Help"), std::string::npos);
  EXPECT_EQ(s.find("F1-Help"), s.rfind("F1-Help"));
}

TEST(Program, RelativeProgramDirectoryIsFoundAfterTheChooserMoves) {
  // F1 inside the chooser, after it entered a sub-directory, still finds the
  // help file of a program directory given as ".".
  auto dir = freshHome("relative_home");
  fs::copy_file(fs::path(ORDINEX_BINARY_DIR) / "ORDINEX.HLP", dir / "ORDINEX.HLP");
  fs::create_directories(dir / "sub");
  writeFile(dir / "test.keys", "<Esc>FO<Enter><F1><Snap>");
  std::string cmd = "cd '" + dir.string() + "' && ORDINEX_HOME=. '" + ORDINEX_EXE +
                    "' --keys test.keys --screen screen.txt >/dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 3);
  std::string screen = readFile(dir / "screen.txt");
  EXPECT_EQ(screen.find("File not found"), std::string::npos) << screen;
  EXPECT_NE(screen.find("F1 More help"), std::string::npos) << screen;
}

TEST(Program, KeyScriptSwitchPathsDoNotTurnOnSwitches) {
  // "Cases.keys" holds "/C" in no form that counts: its path is the --keys value.
  auto dir = freshHome("path_switch");
  fs::create_directories(dir / "scripts");
  writeFile(dir / "scripts/Cases.keys", "<Esc>FQ");
  std::string cmd = "cd '" + dir.string() + "' && ORDINEX_HOME='" + dir.string() + "' '" +
                    ORDINEX_EXE + "' --keys scripts/Cases.keys >/dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
}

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

// --- The option file -------------------------------------------------------

TEST(OptionFile, SaveOptionsWritesBackEveryByteRead) {
  auto dir = freshHome("roundtrip");
  std::string bytes = readFile(dir / "ORDINEX.DEF");
  ASSERT_EQ(bytes.size(), 348u);
  // Unused bytes of text fields (beyond their length) must survive.
  bytes[2 + 1 + 20] = '\x7f';  // reportFileName: "ORDINEX.LST" is 11 long
  bytes[49 + 1 + 30] = 'Z';    // printerInit is empty
  bytes[178 + 1 + 15] = '\x01';
  writeFile(dir / "ORDINEX.DEF", bytes);
  auto r = runKeys(dir, "<Esc>FSFQ");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(readFile(dir / "ORDINEX.DEF"), bytes);
}

TEST(OptionFile, ShortFileGivesDiskReadErrorAndKeepsTheBytesRead) {
  auto dir = freshHome("short");
  std::string bytes = readFile(dir / "ORDINEX.DEF");
  bytes.resize(347);
  writeFile(dir / "ORDINEX.DEF", bytes);
  auto r = runKeys(dir, "<Snap>");
  ASSERT_GE(r.screens.size(), 1u);
  EXPECT_NE(r.screens[0].find("Disk read error"), std::string::npos) << r.screens[0];
  // The report file name was among the bytes read, so the report file exists.
  EXPECT_TRUE(fs::exists(dir / "ORDINEX.LST"));
}

TEST(OptionFile, MissingFileGivesTwoWindowsAndTheZeroRecord) {
  auto dir = freshHome("missing", false);
  auto r = runKeys(dir, "<Snap><Enter><Snap><Enter>FQ");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_GE(r.screens.size(), 2u);
  EXPECT_NE(r.screens[0].find("File not found"), std::string::npos) << r.screens[0];
  EXPECT_NE(r.screens[1].find("File not open"), std::string::npos) << r.screens[1];
  // The program never creates the option file, not even on Save options.
  EXPECT_FALSE(fs::exists(dir / "ORDINEX.DEF"));
}

TEST(OptionFile, SaveWithoutAnOptionFileSaysFileNotOpenAndCreatesNothing) {
  auto dir = freshHome("save_missing", false);
  auto r = runKeys(dir, "<Enter><Enter><Esc>FS<Snap><Enter>FQ");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_GE(r.screens.size(), 1u);
  EXPECT_NE(r.screens[0].find("File not open"), std::string::npos) << r.screens[0];
  EXPECT_FALSE(fs::exists(dir / "ORDINEX.DEF"));
}

TEST(OptionFile, UnopenableFileShowsItsErrorNumber) {
  auto dir = freshHome("dir_def", false);
  fs::create_directories(dir / "ORDINEX.DEF");  // a directory cannot be opened for update
  auto r = runKeys(dir, "<Snap>");
  ASSERT_GE(r.screens.size(), 1u);
  EXPECT_NE(r.screens[0].find("I/O Error #21"), std::string::npos) << r.screens[0];
}
