// A terminal that writes every key the program reads to a key script, so that
// `--keys` of that file replays the session.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "platform/terminal.h"

namespace platform {

class RecordingTerminal : public Terminal {
 public:
  // Takes the terminal the keys come from and the open record file, which it
  // closes at shutdown.
  RecordingTerminal(std::unique_ptr<Terminal> inner, std::FILE* file);
  ~RecordingTerminal() override;

  int maxLines() const override { return inner_->maxLines(); }
  void present(const core::ScreenState& screen) override { inner_->present(screen); }
  void waitForKey() override { inner_->waitForKey(); }
  RawKey readKey() override;
  // An Escape that stops work is written as <Interrupt>; any other key read
  // then is swallowed by the work and left out, since a replay only offers
  // interrupts to running work.
  RawKey readInterrupt() override;
  bool keyPressed() override { return inner_->keyPressed(); }
  void beep(int frequency, int milliseconds) override { inner_->beep(frequency, milliseconds); }
  void delay(int milliseconds) override { inner_->delay(milliseconds); }
  void shutdown() override;
  // Writes <Seed N> with the seed the run takes.
  uint32_t clockSeed(uint32_t fromClock) override;

 private:
  void write(const std::string& notation);
  std::unique_ptr<Terminal> inner_;
  std::FILE* file_ = nullptr;
  size_t column_ = 0;
};

}  // namespace platform
