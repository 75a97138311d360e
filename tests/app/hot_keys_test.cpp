// The hot-key hook: help topics of dialog fields, the menu position it keeps,
// and the keys that need a report file or a data set.
#include "app/hot_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/script_terminal.h"
#include "report/report_file.h"
#include "screen/screen.h"

// Every field number, 1 to 102, opens the topic of its dialog group. Field 29
// is the Wilcoxon direction (menu topic 31), 49 the sign test's (32), 94 the
// regression confidence level (69); numbers no dialog edits keep the topic of
// the group they stand in.
TEST(HelpTopics, EveryFieldNumberOpensItsTopic) {
  struct Range {
    int first, last, topic;
  };
  const Range expected[] = {
      {1, 6, 42},   {7, 12, 43},  {13, 14, 50}, {15, 16, 51}, {17, 18, 52},   {19, 19, 44},
      {20, 27, 46}, {28, 28, 47}, {29, 29, 31}, {30, 32, 57}, {33, 33, 43},   {34, 42, 48},
      {43, 45, 49}, {46, 48, 61}, {49, 49, 32}, {50, 51, 62}, {52, 53, 63},   {54, 54, 43},
      {55, 58, 54}, {59, 59, 43}, {60, 61, 55}, {62, 63, 56}, {64, 64, 43},   {65, 68, 53},
      {69, 69, 42}, {70, 72, 64}, {73, 76, 65}, {77, 84, 66}, {85, 86, 67},   {87, 87, 42},
      {88, 90, 60}, {91, 91, 69}, {92, 92, 68}, {93, 94, 69}, {95, 96, 59},   {97, 99, 42},
      {100, 100, 19}, {101, 102, 58}};
  int checked = 0;
  for (const Range& r : expected)
    for (int f = r.first; f <= r.last; ++f, ++checked)
      EXPECT_EQ(app::fieldHelpTopic(f), r.topic) << "field " << f;
  EXPECT_EQ(checked, 102);  // the ranges above leave no number out
}

// The hook keeps the menu position the menu bar reports as the current one, so
// help opened from a chooser or a field topic can return to the topic of the
// item that is highlighted (the help viewer reads it on F1).
TEST(HotKeyHook, MenuBarKeysRecordTheHighlightedPosition) {
  core::ProgramState st;
  st.currentMenu = 1;  // the command chosen last
  st.currentItem = 1;
  app::hotKeyHook(st, screen::key::Down, 3, 2);
  EXPECT_EQ(st.currentMenu, 3);
  EXPECT_EQ(st.currentItem, 2);
  app::hotKeyHook(st, screen::key::Right, 4, 0);  // a menu that is not pulled down
  EXPECT_EQ(st.currentMenu, 4);
  EXPECT_EQ(st.currentItem, 0);
}

// F2 without a report file name and F3 without a data set do nothing: no window
// opens (one would wait for a key, and this terminal has none) and the screen
// stays. The codes are those of the menu bar (188, 189) and of the dialogs (60, 61).
TEST(HotKeyHook, BrowseAndVariablesNeedTheirFileOrDataSet) {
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

// F1 and F2 as the menu bar codes them and as the dialogs do: each opens its
// window, which shows what it should while it waits for the Esc that closes it.
TEST(HotKeyHook, HelpAndBrowserOpenFromTheMenuBarAndFromDialogs) {
  struct Case {
    int key;
    const char* shown;
  } cases[] = {
      {187, "The File menu"},   // F1 in the menu bar: topic of menu 1
      {59, "Output options"},   // F1 in a dialog: topic of field 1
      {188, "FIRST REPORT LINE"},
      {60, "FIRST REPORT LINE"},
  };
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("ordinex_hot_keys_" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const auto& c : cases) {
    std::deque<platform::ScriptToken> keys;
    std::string error;
    ASSERT_TRUE(platform::parseKeyScript("<Esc>", keys, error)) << error;
    platform::ScriptTerminal term(keys, "");
    core::ProgramState st;
    screen::initScreen(st.screen, &term, false);
    st.programDirectory = std::string(ORDINEX_BINARY_DIR) + "/";
    st.ui.dialog.currentField = 1;
    std::string report = (dir / "REPORT.LST").string();
    st.options.reportFileName.set(report);
    ASSERT_EQ(report::openReportFile(st, report), 0);
    std::fputs("FIRST REPORT LINE\r\n", st.report.file);
    std::string atKey;
    st.screen.afterKeyHook = [&](int k) {
      for (int r = 1; r <= st.screen.lines; ++r) atKey += screen::rowText(st.screen, r) + "\n";
      return k;
    };
    app::hotKeyHook(st, c.key, 1, 0);
    report::closeReportFile(st);
    EXPECT_NE(atKey.find(c.shown), std::string::npos) << c.key << "\n" << atKey;
  }
  fs::remove_all(dir);
}
