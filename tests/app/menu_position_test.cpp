// The hot-key hook keeps the menu position the menu bar reports as the current
// one, so help opened from a chooser or a field topic can return to the topic
// of the item that is highlighted (the help viewer reads it on F1).
#include <gtest/gtest.h>

#include "app/program.h"
#include "screen/screen.h"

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
