// The command table and the dispatch that reads it.
#include "app/command_table.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/analysis_fixture.h"
#include "app/program.h"

namespace {

bool anyScreenSays(const testing_support::RecordingTerminal& t, const std::string& text) {
  for (const auto& screen : t.screens)
    for (const std::string& row : screen)
      if (row.find(text) != std::string::npos) return true;
  return false;
}

// Descriptives, Frequencies and the univariate simulation need the X list;
// every other procedure both lists. A procedure started without them says
// "Missing variable definition" and runs nothing.
TEST(CommandTable, ProceduresAskForTheListsTheyNeed) {
  struct Case {
    int code;
    int listsNeeded;
  };
  const Case cases[] = {{301, 1}, {302, 1}, {303, 2}, {304, 2}, {401, 2}, {402, 2},
                        {403, 2}, {404, 2}, {501, 2}, {502, 2}, {503, 2}, {504, 2},
                        {505, 2}, {506, 2}, {507, 2}, {508, 2}, {601, 1}, {602, 2},
                        {603, 2}};
  for (const Case& c : cases) {
    for (int given = 0; given <= 2; ++given) {
      testing_support::AnalysisFixture f({"A", "B"}, "<Esc><Esc><Esc><Esc><Esc><Esc>");
      f.lists(given >= 1 ? std::vector<int16_t>{1} : std::vector<int16_t>{},
              given == 2 ? std::vector<int16_t>{2} : std::vector<int16_t>{});
      app::runCommand(*f.st, core::CommandCode(c.code));
      const bool refused = given < c.listsNeeded;
      EXPECT_EQ(anyScreenSays(f.terminal, "Missing variable definition"), refused)
          << c.code << " with " << given << " lists";
      if (refused) {
        EXPECT_EQ(f.report(), "") << c.code << " with " << given << " lists";
      }
    }
  }
}

// A code no menu item has (a menu left without an item) runs nothing.
TEST(CommandTable, CodesWithoutAnItemRunNothing) {
  for (int code : {300, 605}) {
    EXPECT_EQ(app::findCommand(code), nullptr) << code;
    testing_support::AnalysisFixture f({"A", "B"}, "<Esc>");
    f.lists({1}, {2});
    app::runCommand(*f.st, core::CommandCode(code));
    EXPECT_EQ(f.report(), "") << code;
    EXPECT_FALSE(anyScreenSays(f.terminal, "not available")) << code;
  }
}

}  // namespace
