/*
 * Writes short status text at the screen's top-right corner and polls the keyboard, so a caller
 * can show progress and notice a request to stop.
 */
#include "report/indicator.h"

#include "screen/screen.h"

namespace report {

void showIndicator(core::ProgramState& st, const std::string& text, uint8_t attribute) {
  // Only the last eight characters survive, padded in front to right-align them.
  std::string t = text.size() > 8 ? text.substr(text.size() - 8) : text;
  t.insert(0, 8 - t.size(), ' ');
  screen::writeString(st.screen, 73, 1, attribute, t);
  if (screen::keyPressed(st.screen)) {
    int k = screen::readInterruptKey(st.screen);
    st.abortFlag = (k == screen::key::Escape);
  }
}

void showBusyIndicator(core::ProgramState& st, const std::string& text) {
  const auto& c = st.screen.colours;
  // Bit 0x80 of the attribute makes the text blink.
  showIndicator(st, text, uint8_t(screen::attr(c.alertFg, c.alertBg) | 0x80));
}

}  // namespace report
