// The sorts of the procedures drive the activity indicator; a sort given no
// progress leaves the screen alone.
#include "procedures/sort_indicator.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "core/program_state.h"
#include "numeric/ranking.h"
#include "numeric/sorting.h"
#include "platform/script_terminal.h"
#include "screen/screen.h"

namespace {

// A program state on a screen with an Escape waiting to be read.
struct EscapeWaiting : ::testing::Test {
  std::deque<platform::ScriptToken> keys;
  std::unique_ptr<platform::ScriptTerminal> term;
  core::ProgramState st;
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(platform::parseKeyScript("<Interrupt>", keys, err)) << err;
    term = std::make_unique<platform::ScriptTerminal>(keys, "");
    screen::initScreen(st.screen, term.get(), false);
  }
};

// "SORT  " and then "WAIT  " at column 73 of row 1 in the alert colours with
// blink; the indicator polls the keyboard, so an Escape typed meanwhile aborts.
TEST_F(EscapeWaiting, IndicatorShowsWaitInAlertColoursAndHearsEscape) {
  st.data.store.entries = {{2, 0}, {1, 0}};
  numeric::sortValueStore(st.data.store, 1, procedures::sortIndicator(st));
  EXPECT_EQ(screen::rowText(st.screen, 1).substr(72), "  WAIT  ");
  const auto& c = st.screen.colours;
  EXPECT_EQ(screen::cellAt(st.screen, 75, 1).attr, screen::attr(c.alertFg, c.alertBg) | 0x80);
  EXPECT_TRUE(st.abortFlag);
}

TEST_F(EscapeWaiting, NoProgressShowsNothing) {
  const std::string before = screen::rowText(st.screen, 1);
  st.data.store.entries = {{2, 3}, {1, 3}};
  numeric::sortValueStore(st.data.store, 1, {});
  numeric::rankColumn(st.data.store, 2, {});
  numeric::medianOfColumn(st.data.store, 1, {});
  EXPECT_EQ(screen::rowText(st.screen, 1), before);
  EXPECT_FALSE(st.abortFlag);  // the waiting Escape was never read
  EXPECT_EQ(st.data.store.at(1).second, 1.5);
}

}  // namespace
