// The help viewer, its file coding and the topic sources.
#include "ui/help_viewer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "dialog_harness.h"
#include "report/compact_coding.h"

namespace {

namespace fs = std::filesystem;
using dialog_testing::Harness;

// A help source where topic t is titled "TOPIC t" and its first line says "text of t".
std::string topicSource(int count = ui::helpTopicCount) {
  std::string s;
  for (int t = 1; t <= count; ++t)
    s += "@" + std::to_string(t) + " TOPIC " + std::to_string(t) + "\ntext of " +
         std::to_string(t) + "\n";
  return s;
}

// Gives each test its own help file in a fresh temporary directory, built from the given source
// under the name "fixture", and deletes the directory with everything in it when the test ends.
struct HelpDir {
  fs::path dir;
  explicit HelpDir(const std::string& source) {
    std::string tmpl = (fs::temp_directory_path() / "ordinex-help-XXXXXX").string();
    // mkdtemp replaces the trailing X's in the buffer itself, so the directory name is read back
    // from tmpl's storage.
    dir = mkdtemp(tmpl.data());
    std::vector<std::string> lines;
    // An empty string from buildHelpLines means the source had no fault; otherwise it returns the
    // fault text, as FaultsNameTheirLine shows.
    EXPECT_EQ(ui::buildHelpLines({{"fixture", source}}, lines), "");
    std::ofstream out(dir / ui::helpFileName, std::ios::binary);
    // Each compressed line ends in CR LF, and binary mode keeps those bytes as written; this
    // relies on compressed lines never containing CR or LF, which EveryLineSurvivesTheRoundTrip
    // checks.
    for (const auto& l : lines) out << ui::compressHelpLine(l) << "\r\n";
  }
  ~HelpDir() {
    // The error_code overload keeps a failed removal from throwing inside the destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The trailing slash lets callers append helpFileName directly, as
  // TopicBeyondTheFileShowsEmptyLines does.
  std::string path() const { return dir.string() + "/"; }
};

// The title shown on row 6 of the help window, without the centring blanks.
std::string titleIn(const std::string& screenText) {
  size_t start = 0;
  // Each pass steps past one newline, so after five passes start points at the first character of
  // row 6.
  for (int r = 1; r < 6; ++r) start = screenText.find('\n', start) + 1;
  std::string row = screenText.substr(start, screenText.find('\n', start) - start);
  size_t a = row.find("TOPIC");
  // The search for the ending blank starts at a+6, just past "TOPIC ", so "   TOPIC 12   " gives
  // "TOPIC 12"; a row without "TOPIC" gives "".
  return a == std::string::npos ? "" : row.substr(a, row.find(' ', a + 6) - a);
}

TEST(HelpCoding, ExpandsPairsRunsAndQuotedBytes) {
  // Worked by hand from the alphabets: 123 + 19 x 1 + 14 is "a" then "r";
  // code 1 with count byte 37 is five blanks; 0 quotes the next byte.
  std::string coded = std::string("\x9c") + "\x01\x25" + std::string(1, '\0') + "\xcd" + "Q";
  EXPECT_EQ(ui::expandHelpLine(coded), "ar     \xcdQ");
  // Compressing "ar" must choose the one-byte pair form rather than two literal bytes.
  EXPECT_EQ(ui::compressHelpLine("ar"), "\x9c");
}

TEST(HelpCoding, EveryLineSurvivesTheRoundTrip) {
  const std::string lines[] = {
      "",
      " ab  an    hello {F1}",
      "-----0000....XXXX  ",
      std::string("\x1e") + "F10" + "\x1f" + " accepts",
      std::string("\xcd\xcd\xcd\x01\x09\x7b\xff"),
      std::string(62, ' '),
  };
  for (const auto& l : lines) {
    std::string coded = ui::compressHelpLine(l);
    EXPECT_EQ(ui::expandHelpLine(coded), l);
    // A CR or LF inside a coded line would split one stored line into two in the help file.
    EXPECT_EQ(coded.find_first_of("\r\n"), std::string::npos) << l;
  }
}

TEST(HelpSources, TheShippedTopicsBuildAndCodeBackExactly) {
  std::vector<ui::HelpSourceFile> sources;
  // Only the .txt files in the source tree's help directory are read as topic sources.
  for (const auto& e : fs::directory_iterator(fs::path(ORDINEX_SOURCE_DIR) / "resources/help"))
    if (e.path().extension() == ".txt")
      sources.push_back({e.path().string(), dialog_testing::readText(e.path().string())});
  std::vector<std::string> lines;
  ASSERT_EQ(ui::buildHelpLines(sources, lines), "");
  // Each topic fills a fixed block of helpTopicLines lines: its title comes first, then its text.
  ASSERT_EQ(lines.size(), size_t(ui::helpTopicCount * ui::helpTopicLines));
  for (int t = 1; t <= ui::helpTopicCount; ++t) {
    EXPECT_FALSE(lines[size_t((t - 1) * ui::helpTopicLines)].empty()) << "title of " << t;
    EXPECT_FALSE(lines[size_t((t - 1) * ui::helpTopicLines + 1)].empty()) << "text of " << t;
  }
  for (const auto& l : lines) EXPECT_EQ(ui::expandHelpLine(ui::compressHelpLine(l)), l);
}

TEST(HelpSources, FaultsNameTheirLine) {
  struct Case {
    std::string source;
    std::string expected;
  } cases[] = {
      {topicSource() + "@1 AGAIN\n",
       "fixture:" + std::to_string(2 * ui::helpTopicCount + 1) + ": topic 1 given twice"},
      {topicSource(68), "topic 69 is missing"},
      {"@" + std::to_string(ui::helpTopicCount + 1) + " X\n",
       "fixture:1: topic number out of range"},
      {"@1 T\n" + std::string(62, 'w') + "\n", "fixture:2: line wider than 61 columns"},
      {"@1 T\n{F1 help\n", "fixture:2: \"{\" not closed"},
      {"@1 T\nF1} help\n", "fixture:2: \"}\" without \"{\""},
      {"stray\n@1 T\n", "fixture:1: text before the first topic"},
      {"@1 T\n" + std::string(15, 'x') + "\n" + [] {
         std::string s;
         for (int i = 0; i < 14; ++i) s += "line\n";
         return s;
       }(),
       "fixture:16: topic 1 has more than 14 lines"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    EXPECT_EQ(ui::buildHelpLines({{"fixture", c.source}}, lines), c.expected);
  }
  // Braces are measured as what shows: 61 characters and two switches fit.
  std::vector<std::string> lines;
  std::string wide = "{" + std::string(61, 'w') + "}";
  std::string source = topicSource();
  // The nine characters "text of 1" are replaced, so topic 1's first text line is 63 characters in
  // the source but shows only 61.
  source.replace(source.find("text of 1"), 9, wide);
  EXPECT_EQ(ui::buildHelpLines({{"fixture", source}}, lines), "");
  // The braces are stored as the two colour-switch bytes 0x1e and 0x1f.
  EXPECT_EQ(lines[1], "\x1e" + std::string(61, 'w') + "\x1f");
}

TEST(HelpViewer, ShowsTheTopicInItsWindowAndClosesIt) {
  HelpDir help(topicSource());
  Harness h("<Esc>");
  auto& st = h.state();
  st.programDirectory = help.path();
  // Row 6 is taken before the window opens, so the later check proves the viewer put back what it
  // covered.
  std::string before = h.row(6);
  ui::showHelp(st, 2);
  // The harness keeps one screen for each key read, so a single Esc gives exactly one screen.
  ASSERT_EQ(h.screens.size(), 1u);
  const std::string& shown = h.screens[0];
  EXPECT_EQ(titleIn(shown), "TOPIC 2");
  EXPECT_NE(shown.find("text of 2"), std::string::npos);
  // Topic 2 continues topic 1 and is continued by topic 3.
  EXPECT_NE(shown.find("═ PgUp/PgDn ═╝"), std::string::npos);
  EXPECT_EQ(shown.find("F1 More help"), std::string::npos);  // only above topic 4
  EXPECT_EQ(h.row(6), before);
  EXPECT_TRUE(st.screen.boxes.empty());
}

TEST(HelpViewer, KeysMoveBetweenTopics) {
  struct Case {
    int topic;
    const char* keys;
    const char* lastShown;  // the topic on screen when the last key was read
  } cases[] = {
      {1, "<PgDn><Esc>", "TOPIC 2"},
      {4, "<PgDn><Esc>", "TOPIC 4"},  // 5 does not continue 4; the viewer stays
      {2, "<PgUp><PgUp><Esc>", "TOPIC 1"},
      {5, "<F1><Esc>", "TOPIC 1"},
      {45, "<F1><Esc>", "TOPIC 21"},  // the item highlighted: Describe, Frequencies
      {62, "<PgDn><PgDn><Esc>", "TOPIC 63"},
      {3, "x<PgDn>", "TOPIC 3"},  // an ordinary key leaves at once
  };
  HelpDir help(topicSource());
  for (const auto& c : cases) {
    Harness h(c.keys);
    auto& st = h.state();
    st.programDirectory = help.path();
    // Menu 3, item 2 maps to topic 21 through menuHelpTopic, and that is the topic F1 reaches from
    // topic 45.
    st.currentMenu = 3;
    st.currentItem = 2;
    ui::showHelp(st, c.topic);
    EXPECT_EQ(titleIn(h.screens.back()), c.lastShown) << c.topic << " " << c.keys;
    EXPECT_TRUE(st.screen.boxes.empty());
  }
}

TEST(HelpViewer, BottomBorderTellsWhatPagingThereIs) {
  const std::string line(5, '\xcd');
  struct Case {
    int topic;
    std::string columns60to70;
  } cases[] = {
      {1, line + " PgDn "}, {2, " PgUp/PgDn "}, {4, line + " PgUp "},
      {43, line + " PgUp "}, {6, line + " PgDn "}, {13, line + line + "\xcd"},
  };
  HelpDir help(topicSource());
  for (const auto& c : cases) {
    Harness h("<Esc>");
    auto& st = h.state();
    st.programDirectory = help.path();
    std::string bottom;
    // Row 22 is read while a key is handled, before Esc closes the window; the key is returned
    // unchanged so the viewer still acts on it.
    st.screen.afterKeyHook = [&](int k) {
      bottom = screen::rowText(st.screen, 22);
      return k;
    };
    ui::showHelp(st, c.topic);
    // Offset 59 with length 11 covers screen columns 60 to 70, counting from 1.
    EXPECT_EQ(bottom.substr(59, 11), c.columns60to70) << c.topic;
    EXPECT_EQ(bottom.substr(9, 14) == " F1 More help ", c.topic > 4) << c.topic;
  }
}

TEST(HelpViewer, TopicBeyondTheFileShowsEmptyLines) {
  HelpDir help(topicSource());
  std::string path = help.path() + ui::helpFileName;
  // Cutting the file to 200 bytes leaves topic 30 wholly past the end, so every one of its lines
  // comes back empty.
  fs::resize_file(path, 200);  // the first topic and a half
  Harness h("<Esc>");
  h.state().programDirectory = help.path();
  ui::showHelp(h.state(), 30);
  EXPECT_EQ(titleIn(h.screens[0]), "");
  EXPECT_EQ(h.screens[0].find("text of"), std::string::npos);
}

TEST(HelpViewer, MissingHelpFileSaysSoAndShowsNothing) {
  Harness h("<Esc>");
  auto& st = h.state();
  // With no help file, the viewer shows its message for one key read and leaves no box open.
  st.programDirectory = "/nonexistent-ordinex-dir/";
  ui::showHelp(st, 1);
  ASSERT_EQ(h.screens.size(), 1u);
  EXPECT_NE(h.screens[0].find("File not found"), std::string::npos);
  EXPECT_TRUE(st.screen.boxes.empty());
}

TEST(HelpViewer, HelpLineSwitchesColoursAndStaysInsideTheWindow) {
  Harness h("");
  auto& st = h.state();
  uint8_t bg = st.screen.colours.desktopBg;
  // Written from column 10, 'a' takes column 10 in attribute 15; the switch bytes take no cells,
  // so "bc" falls on 11-12 in attribute 14 and 'd' on 13 back in attribute 15. The z's then start
  // at 14, and only 58 of them fit before the frame column 72.
  std::string text = "a\x1e" "bc\x1f" "d" + std::string(70, 'z');
  ui::writeHelpLine(st, text, 10, 8);
  EXPECT_EQ(screen::cellAt(st.screen, 10, 8).attr, screen::attr(15, bg));
  EXPECT_EQ(screen::cellAt(st.screen, 11, 8).ch, 'b');
  EXPECT_EQ(screen::cellAt(st.screen, 12, 8).attr, screen::attr(14, bg));
  EXPECT_EQ(screen::cellAt(st.screen, 13, 8).ch, 'd');
  EXPECT_EQ(screen::cellAt(st.screen, 13, 8).attr, screen::attr(15, bg));
  EXPECT_EQ(screen::cellAt(st.screen, 71, 8).ch, 'z');
  EXPECT_EQ(screen::cellAt(st.screen, 72, 8).ch, ' ');  // the frame column is left alone
}

TEST(HelpTopics, MenuPositionsPickTheirTopics) {
  // A menu with nothing pulled down, then its first and last items; the File
  // menu's items skip topics 7 to 9.
  const int cases[][3] = {{1, 0, 5},  {1, 1, 6},  {1, 2, 10}, {1, 5, 13}, {2, 0, 14},
                          {2, 4, 18}, {3, 0, 19}, {3, 2, 21}, {4, 0, 24}, {4, 4, 28},
                          {5, 0, 29}, {5, 2, 31}, {5, 8, 37}, {6, 0, 38}, {6, 3, 41}};
  // Each row is {menu, item, expected topic}; item 0 means the menu is on the bar with nothing
  // pulled down.
  for (const auto& c : cases)
    EXPECT_EQ(ui::menuHelpTopic(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

}  // namespace
