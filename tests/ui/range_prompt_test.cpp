#include "ui/range_prompt.h"

#include <gtest/gtest.h>

#include <string>

#include "dialog_harness.h"

namespace {

using dialog_testing::Harness;

// F1 at the worksheet's range prompt shows its own topic (from the help file
// the build writes), not the help of the dialog field used last; the other
// hot keys still reach the dialogs' hook, which is put back afterwards.
TEST(RangePrompt, F1ShowsTheRangeTopic) {
  Harness h("<F1><Esc><F2>a1..c9<Enter>");
  auto& st = h.state();
  st.helpDirectory = std::string(ORDINEX_BINARY_DIR) + "/";
  st.ui.dialog.currentField = 1;  // the Output options' first field
  std::string text;
  EXPECT_TRUE(ui::askLotusRange(st, text));
  EXPECT_EQ(text, "A1..C9");
  EXPECT_TRUE(h.sawText("Worksheet range"));
  EXPECT_TRUE(h.sawText("A1..C11"));
  EXPECT_FALSE(h.sawText("Output options"));
  EXPECT_EQ(h.hotKeys, (std::vector<int>{screen::key::scanCode(screen::key::F2)}));
  st.dialogHotKeyHook(7, 0, 0);
  EXPECT_EQ(h.hotKeys.back(), 7);
}

}  // namespace
