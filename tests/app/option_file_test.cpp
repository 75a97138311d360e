// The option file: the record read at start-up and written by Save options,
// its error paths, and the box that confirms a save.
#include "app/option_file.h"

#include <gtest/gtest.h>

#include "platform/script_terminal.h"
#include "run_program.h"
#include "screen/screen.h"

namespace fs = std::filesystem;
using testing_support::freshHome;
using testing_support::readFile;
using testing_support::runKeys;
using testing_support::writeFile;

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

// Save options confirms in a small box that stays up for its delay: the screen as
// it stands when the delay begins.
TEST(OptionFile, SaveConfirmationBox) {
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
  auto dir = freshHome("save_box");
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
