// The real terminal, through ncursesw.
#pragma once
#include <chrono>
#include <string>

#include "platform/terminal.h"

namespace platform {

// The message for a terminal smaller than the screen the program needs.
std::string tooSmallText(int columns, int lines, int needed);

// The curses colour pair of a console foreground (0..15) and background (0..7). With
// 16 colours every combination has its own pair, 1 to 128. With 8 colours a bright
// foreground shares the pair of its plain colour (drawn bold), so the 64 pairs that
// such terminals offer suffice: grey on black is curses' fixed pair 0 and black on
// black takes its number, 7.
short colourPairIndex(int fg, int bg, int colours);

class NcursesTerminal : public Terminal {
 public:
  // Starts curses. When the terminal cannot place the cursor (TERM=dumb) or is
  // smaller than 80 x 25, curses is ended again and error says so; ok() is then
  // false. While the terminal is too small for the screen, keys are dropped.
  NcursesTerminal();
  ~NcursesTerminal() override;
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  int maxLines() const override;
  void present(const core::ScreenState& screen) override;
  void waitForKey() override;
  // Both throw InputEnded when no key can come any more (end of input, hang-up).
  RawKey readKey() override;
  bool keyPressed() override;
  void beep(int frequency, int milliseconds) override;
  void delay(int milliseconds) override;
  void shutdown() override;

 private:
  bool fetch(bool block);
  // Smaller than the screen being shown: the size message stands instead.
  bool tooSmall() const;
  void draw(const core::ScreenState& screen);
  bool ok_ = false;
  std::string error_;
  bool active_ = false;
  bool haveKey_ = false;
  RawKey pending_;
  int colours_ = 8;
  const core::ScreenState* last_ = nullptr;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace platform
