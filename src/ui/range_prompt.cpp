/*
 * Asks for a Lotus worksheet range in a small framed box, editing the text with the general
 * characters in capitals. Around the edit it wraps the dialog hot-key hook so F1 shows the range
 * help, and it puts back the hook, accepted characters and case setting before closing the box.
 */
#include "ui/range_prompt.h"

#include "screen/screen.h"
#include "ui/editors.h"
#include "ui/help_viewer.h"

namespace ui {

bool askLotusRange(core::ProgramState& st, std::string& text) {
  auto& s = st.screen;
  auto& dlg = st.ui.dialog;
  const auto& c = s.colours;
  screen::openBox(s, 22, 11, 48, 13, c.panelFg, c.panelBg, 1);
  screen::writeString(s, 24, 12, screen::attr(c.panelFg, c.panelBg), "RANGE:");
  const auto savedChars = dlg.accepted;
  const bool savedUpper = dlg.upperCase;
  // F1 here explains ranges, not the field of whatever dialog ran last.
  const auto savedHook = st.dialogHotKeyHook;
  // Keys other than F1 go on to the hook that was set before, captured by value.
  st.dialogHotKeyHook = [&st, savedHook](int key, int menu, int item) {
    if (key == screen::key::scanCode(screen::key::F1)) showHelp(st, rangeHelpTopic);
    else if (savedHook) savedHook(key, menu, item);
  };
  setGeneralChars(st);
  dlg.upperCase = true;
  editText(st, text, 31, 12, 16);
  st.dialogHotKeyHook = savedHook;
  dlg.accepted = savedChars;
  dlg.upperCase = savedUpper;
  screen::closeBox(s);
  // The result is read from st.dialogCancelled as the edit left it.
  return !st.dialogCancelled;
}

}  // namespace ui
