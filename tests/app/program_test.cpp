// The whole program, headless: golden screens of start-up and the menu bar,
// exit codes, and what commands leave behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../support/golden.h"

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
  testing_support::expectGolden(goldenDir() / (name + ".txt"), screen);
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

// The id of a process that has ended (and been reaped).
long endedProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return long(child);
}

TEST(Program, StartUpRemovesTheSortRunsOfEndedProcessesOnly) {
  auto dir = freshHome("stale_runs");
  const std::string ended = std::to_string(endedProcessId());
  const std::string live = std::to_string(long(getpid()));  // this test, alive throughout
  const std::vector<std::string> stale = {"ORDINEX-RUN." + ended + ".a1B2c3",
                                          "ORDINEX-RUN." + ended + ".zzzzzz"};
  const std::vector<std::string> kept = {
      "ORDINEX-RUN." + live + ".a1B2c3",   // another copy still sorting
      "ORDINEX-RUN." + ended + ".a1B2c",   // not mkstemp's six
      "ORDINEX-RUN." + ended + ".a1B2c3.bak",
      "ORDINEX-RUN.a1B2c3", "ordinex-run." + ended + ".a1B2c3", "DATA.CSV"};
  for (const auto& n : stale) writeFile(dir / n, "run");
  for (const auto& n : kept) writeFile(dir / n, "keep");
  auto r = runKeys(dir, "<Esc>FQ");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  for (const auto& n : stale) EXPECT_FALSE(fs::exists(dir / n)) << n;
  for (const auto& n : kept) EXPECT_TRUE(fs::exists(dir / n)) << n;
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
  // Selection without a data set runs nothing: the Variables menu must not stay drawn.
  auto dir = freshHome("nothing_runs");
  auto r = runKeys(dir, "<Esc>VS<Snap>");
  ASSERT_GE(r.screens.size(), 1u);
  EXPECT_EQ(r.screens[0].find("Choose X - Y"), std::string::npos) << r.screens[0];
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

// ";" "<" and "=" typed in the menu bar are characters, not the dialogs' raw F1,
// F2 and F3: no help topic or report browser opens.
TEST(Program, DialogScanCodesTypedInTheMenuBarOpenNothing) {
  auto dir = freshHome("menu_scan_codes");
  auto r = runKeys(dir, "<Esc>;<Snap><<<Snap>");
  ASSERT_GE(r.screens.size(), 2u);
  for (const std::string& s : r.screens) {
    EXPECT_EQ(s.find("Output options"), std::string::npos) << s;
    EXPECT_EQ(s.find("PgUp PgDn Home End"), std::string::npos) << s;
  }
}
