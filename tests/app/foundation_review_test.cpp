// Start-up switches, commands that set options, and hot keys that need a file, end to end.
#include <gtest/gtest.h>

#include "app/option_file.h"
#include "app/program.h"
#include "platform/script_terminal.h"
#include "run_program.h"
#include "screen/screen.h"

using namespace testing_support;

class ExtendedLines : public ::testing::TestWithParam<const char*> {};

// "/M" chooses the monochrome colours only; whether 43/50 lines are possible is a
// matter of the display, so "/E" switches with or without it.
TEST_P(ExtendedLines, StatusLineOnRowFifty) {
  auto dir = freshHome("review_lines");
  auto r = runKeys(dir, "<Esc><Snap>", GetParam(), 50);
  ASSERT_GE(r.screens.size(), 1u) << r.stderrText;
  // Read as 50-line screens, two 25-line snapshots would also end in a status line:
  // the status line must stand on row 50 and nowhere above it.
  std::string s = r.screens[0];
  size_t lastLine = s.rfind('\n', s.size() - 2);
  EXPECT_EQ(s.find("F1-Help"), s.find("F1-Help", lastLine)) << s;
}

INSTANTIATE_TEST_SUITE_P(Alone, ExtendedLines, ::testing::Values("/E"));
// "/M" chooses the colours only: it must not stop the 43/50-line mode.
INSTANTIATE_TEST_SUITE_P(WithMonochrome, ExtendedLines, ::testing::Values("/E /M", "-m -e"));

// F2 without a report file name and F3 without a data set do nothing: no window
// opens (one would wait for a key, and this terminal has none) and the screen stays.
TEST(HotKeyReview, BrowseAndVariablesNeedTheirFileOrDataSet) {
  for (int key : {188, 60, 189, 61}) {
    platform::ScriptTerminal term({}, "");
    core::ProgramState st;
    screen::initScreen(st.screen, &term, false);
    screen::writeString(st.screen, 1, 5, 0x1F, "report text");
    auto before = st.screen.cells;
    EXPECT_NO_THROW(app::hotKeyHook(st, key, 1, 0)) << key;
    EXPECT_TRUE(st.screen.cells == before) << key;
  }
}

// Save options confirms in a small box that stays up for its delay: the screen as
// it stands when the delay begins.
TEST(OptionFileReview, SaveConfirmationBox) {
  struct DelayCapture : platform::ScriptTerminal {
    DelayCapture() : platform::ScriptTerminal({}, "") {}
    std::vector<core::Cell> atDelay;
    int ms = 0;
    void delay(int milliseconds) override {
      atDelay = shown;
      ms = milliseconds;
    }
    void present(const core::ScreenState& s) override { shown = s.cells; }
    std::vector<core::Cell> shown;
  } term;
  auto dir = freshHome("review_save_box");
  core::ProgramState st;
  screen::initScreen(st.screen, &term, false);
  st.programDirectory = dir.string() + "/";
  app::saveOptionSet(st);
  ASSERT_EQ(term.ms, 400);
  auto row = [&](int r) {
    std::string t;
    for (int c = 0; c < 80; ++c) t += char(term.atDelay[size_t(r - 1) * 80 + c].ch);
    return t;
  };
  EXPECT_EQ(row(7).substr(6, 22), "\xDA" + std::string(20, '\xC4') + "\xBF");
  EXPECT_EQ(row(8).substr(6, 22), "\xB3 Options file saved \xB3");
  EXPECT_EQ(row(9).substr(6, 22), "\xC0" + std::string(20, '\xC4') + "\xD9");
  app::closeOptionFile(st);
}
