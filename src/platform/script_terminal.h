// Headless terminal: keys come from a key script, the screen is kept in memory
// and written to a snapshot file at every <Snap>.
#pragma once
#include <cstdio>
#include <deque>
#include <string>

#include "platform/terminal.h"

namespace platform {

struct ScriptToken {
  enum Kind { Key, Interrupt, Snap, Seed } kind = Key;
  RawKey key;
  uint32_t seed = 0;  // of a <Seed N>
};

// Parses the key-script notation. On an unknown "<Name>" sets error to a
// one-line message naming the token and its line and column, and returns false.
bool parseKeyScript(const std::string& text, std::deque<ScriptToken>& out, std::string& error);

// The notation of one key, which parseKeyScript reads back as that key: "<Name>"
// for a named key, "<<" for "<", the character itself otherwise (a byte without
// a name as its console glyph in UTF-8). Empty for a key the notation cannot
// carry.
std::string keyNotation(const RawKey& key);

// "<Seed N>": a seed the recorded run took from the clock, as the report
// prints it (a signed number).
std::string seedNotation(uint32_t seed);

class ScriptTerminal : public Terminal {
 public:
  // snapshotPath may be empty: snapshots are then dropped.
  ScriptTerminal(std::deque<ScriptToken> tokens, const std::string& snapshotPath, int lines = 50);
  ~ScriptTerminal() override;
  // Set when the snapshot file cannot be created: a run would lose every <Snap>.
  const std::string& error() const { return error_; }

  int maxLines() const override { return lines_; }
  void present(const core::ScreenState& screen) override;
  void waitForKey() override;
  RawKey readKey() override;
  bool keyPressed() override;
  void beep(int, int) override {}
  void delay(int) override {}
  void shutdown() override;
  // The seed of the next <Seed N> when it is the next token but snapshots;
  // otherwise the clock's.
  uint32_t clockSeed(uint32_t fromClock) override;

  // The screen as last presented, as UTF-8 text (N lines of 80 characters).
  std::string screenText() const;
  void writeSnapshot();

 private:
  void takeSnaps();
  std::deque<ScriptToken> tokens_;
  std::FILE* snapFile_ = nullptr;
  int lines_;
  core::ScreenState shown_;
  bool ended_ = false;
  std::string error_;
};

}  // namespace platform
