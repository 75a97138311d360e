// The real binary in a real terminal (tmux): it starts, shows the bar, F then Q quits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "run_program.h"

namespace fs = std::filesystem;

namespace {

std::string sh(const std::string& cmd) { return testing_support::commandOutput(cmd); }

// Polls until the predicate holds or about five seconds pass.
template <typename F>
bool eventually(F f) {
  for (int i = 0; i < 100; ++i) {
    if (f()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

struct TmuxSession {
  std::string name;
  fs::path dir;
  TmuxSession(const std::string& tag, int cols, int rows, const std::string& args = "",
              const std::string& env = "") {
    name = "ordinex_" + tag + "_" + std::to_string(getpid());
    dir = testing_support::freshHome("tmux_" + tag);
    if (!args.empty())  // the program's files must be there before it starts
      fs::copy_file(fs::path(ORDINEX_SOURCE_DIR) / "resources/samples/blood.csv", dir / "blood.csv");
    std::string inner = "cd '" + dir.string() + "' && " + env + " ORDINEX_HOME='" +
                        dir.string() + "' '" +
                        ORDINEX_EXE + "' " + args + " 2>err.txt; echo \\$? > exit.txt; sleep 5";
    sh("tmux new-session -d -s " + name + " -x " + std::to_string(cols) + " -y " +
       std::to_string(rows) + " \"" + inner + "\"");
  }
  ~TmuxSession() { sh("tmux kill-session -t " + name + " 2>/dev/null"); }
  std::string pane() { return sh("tmux capture-pane -p -t " + name); }
  void keys(const std::string& k) { sh("tmux send-keys -t " + name + " " + k); }
  std::string exitCode() { return testing_support::readFile(dir / "exit.txt"); }
  bool shows(const std::string& text) {
    return eventually([&] { return pane().find(text) != std::string::npos; });
  }
  // Past the opening screen to the menu bar.
  bool reachesTheMenuBar() { return shows("Press any key") && (keys("Escape"), shows(bar)); }
  bool resizedTo(int cols, int rows, const std::string& expected) {
    sh("tmux resize-window -t " + name + " -x " + std::to_string(cols) + " -y " +
       std::to_string(rows));
    return shows(expected);
  }
  static constexpr const char* bar = "File   Variables   Describe   Compare   Npar";
  static constexpr const char* sizeMessage = "at least 80 columns by 25 lines";
};

}  // namespace

TEST(TmuxSmoke, StartsShowsTheBarAndQuits) {
  if (sh("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession t("smoke", 80, 25);
  ASSERT_TRUE(t.reachesTheMenuBar()) << t.pane();
  EXPECT_NE(t.pane().find("F1-Help"), std::string::npos) << t.pane();
  t.keys("F");
  ASSERT_TRUE(t.shows("Open file")) << t.pane();
  t.keys("Q");
  ASSERT_TRUE(eventually([&] { return !t.exitCode().empty(); })) << t.pane();
  EXPECT_EQ(t.exitCode(), "0\n");
}

TEST(TmuxSmoke, TooSmallTerminalGetsAClearMessage) {
  if (sh("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession t("small", 70, 20);
  ASSERT_TRUE(eventually([&] { return !t.exitCode().empty(); })) << t.pane();
  EXPECT_EQ(t.exitCode(), "1\n");
  EXPECT_NE(testing_support::readFile(t.dir / "err.txt").find("at least 80 columns by 25 lines"),
            std::string::npos);
}

TEST(TmuxSmoke, TerminalWithoutCursorAddressingIsRefused) {
  if (sh("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession t("dumb", 80, 25, "", "TERM=dumb");
  ASSERT_TRUE(eventually([&] { return !t.exitCode().empty(); })) << t.pane();
  EXPECT_EQ(t.exitCode(), "1\n");
  EXPECT_NE(testing_support::readFile(t.dir / "err.txt").find("needs a terminal that can place the cursor; TERM=dumb cannot"),
            std::string::npos)
      << testing_support::readFile(t.dir / "err.txt");
}

// While the size message shows, keys do nothing: Alt-F then Q, which would
// quit, is dropped; grown again, the program is where it was and quits on F Q.
TEST(TmuxSmoke, KeysWaitWhileTheTerminalIsTooSmall) {
  if (sh("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession t("smallkeys", 80, 25);
  ASSERT_TRUE(t.reachesTheMenuBar()) << t.pane();
  ASSERT_TRUE(t.resizedTo(60, 20, TmuxSession::sizeMessage)) << t.pane();
  t.keys("M-f");
  t.keys("Q");
  t.keys("F Q");
  // Time enough for the keys to have been read and a quit to have ended the run.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_TRUE(t.exitCode().empty()) << t.pane();
  ASSERT_TRUE(t.resizedTo(80, 25, TmuxSession::bar)) << t.pane();
  EXPECT_EQ(t.pane().find("Open file"), std::string::npos) << t.pane();
  EXPECT_TRUE(t.exitCode().empty());
  t.keys("F Q");
  ASSERT_TRUE(eventually([&] { return !t.exitCode().empty(); })) << t.pane();
  EXPECT_EQ(t.exitCode(), "0\n");
}

// Shrunk while running, the terminal shows the size message instead of a clipped
// screen and gets the screen back when it grows; a hang-up then ends the program
// through Quit's clean-up (exit code 3, no temporary file left).
TEST(TmuxSmoke, ShrinkingShowsTheMessageAndHangUpEndsCleanly) {
  if (sh("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession t("shrink", 80, 25);
  testing_support::writeFile(t.dir / "a.csv", "X,Y\n1,2\n3,4\n");
  ASSERT_TRUE(t.reachesTheMenuBar()) << t.pane();
  ASSERT_TRUE(t.resizedTo(60, 20, TmuxSession::sizeMessage)) << t.pane();
  ASSERT_TRUE(t.resizedTo(80, 25, TmuxSession::bar)) << t.pane();
  // Open a.csv (the chooser starts on the entry after ".."), so there is a
  // temporary file for the hang-up to clean away.
  t.keys("F O Enter");
  ASSERT_TRUE(eventually([&] { return fs::exists(t.dir / "ORDINEX.TMP"); })) << t.pane();
  std::string shell = sh("tmux display -p -t " + t.name + " '#{pane_pid}'");
  std::string program = sh("pgrep -P " + shell.substr(0, shell.find('\n')) + " -x ordinex");
  ASSERT_FALSE(program.empty());
  sh("kill -HUP " + program.substr(0, program.find('\n')));
  ASSERT_TRUE(eventually([&] { return !t.exitCode().empty(); })) << t.pane();
  EXPECT_EQ(t.exitCode(), "3\n");
  EXPECT_FALSE(fs::exists(t.dir / "ORDINEX.TMP"));
}

// A session typed at the real terminal with --record, then replayed headless
// from the record: the two report files are the same, byte for byte.
TEST(TmuxSmoke, RecordedSessionReplaysToTheSameReport) {
  if (sh("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession t("record", 80, 25, "--record session.keys");
  auto shows = [&](const char* text) { return t.shows(text); };
  ASSERT_TRUE(t.reachesTheMenuBar()) << t.pane();
  t.keys("F O");
  ASSERT_TRUE(shows("blood.csv")) << t.pane();
  t.keys("Enter");  // the chooser starts on the entry after "..": blood.csv
  ASSERT_TRUE(shows("4 variables")) << t.pane();
  t.keys("V C");
  ASSERT_TRUE(shows("BEFORE")) << t.pane();
  t.keys("C-x Enter");  // every variable into the X list
  t.keys("D D");
  ASSERT_TRUE(shows("DESCRIPTIVE")) << t.pane();
  t.keys("F I");
  ASSERT_TRUE(shows("Data disk")) << t.pane();
  t.keys("F10");
  ASSERT_TRUE(eventually([&] { return t.pane().find("Data disk") == std::string::npos; }))
      << t.pane();
  t.keys("F Q");
  ASSERT_TRUE(eventually([&] { return !t.exitCode().empty(); })) << t.pane();
  ASSERT_EQ(t.exitCode(), "0\n") << testing_support::readFile(t.dir / "err.txt");
  const std::string live = testing_support::readFile(t.dir / "ORDINEX.LST");
  const std::string record = testing_support::readFile(t.dir / "session.keys");
  ASSERT_NE(live.find("DESCRIPTIVE"), std::string::npos) << live;

  fs::path again = testing_support::freshHome("tmux_replay");
  fs::copy_file(t.dir / "blood.csv", again / "blood.csv");
  auto r = testing_support::runKeys(again, record);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText << record;
  EXPECT_EQ(testing_support::readFile(again / "ORDINEX.LST"), live) << record;
  fs::remove_all(again);
}
