// The real terminal, through ncursesw.
#pragma once
#include <chrono>
#include <string>

#include "platform/terminal.h"

namespace platform {

// The message for a terminal smaller than the screen the program needs.
std::string tooSmallText(int columns, int lines, int needed);

class NcursesTerminal : public Terminal {
 public:
  // Starts curses. When the terminal is smaller than 80 x 25, curses is ended
  // again and error says so; ok() is then false.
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
