// The console as the program needs it: present a grid of cells, read keys,
// test for a waiting key, beep and wait. Two backends: a real terminal and a
// headless one driven by a key script.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/screen_state.h"
#include "platform/cp437.h"

namespace platform {

// A key as the keyboard gives it: a character, or ch 0 with a scan code.
struct RawKey {
  uint8_t ch = 0;
  uint8_t scan = 0;
  bool ctrl = false;  // Ctrl was held (Ctrl-Space)
};

// Scan codes of the extended keys the program uses.
namespace scan {
inline constexpr uint8_t ShiftTab = 15, F1 = 59, F10 = 68, Home = 71, Up = 72, PgUp = 73,
                         Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81, Ins = 82,
                         Del = 83, ShiftF3 = 86, CtrlLeft = 115, CtrlRight = 116;
}

// Thrown by a key source that has no more keys: the program ends cleanly.
struct InputEnded : std::runtime_error {
  InputEnded() : std::runtime_error("input ended") {}
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Lines the terminal can show (25, 43 or 50 are used).
  virtual int maxLines() const = 0;
  // Show the screen; called before every key wait and on polls.
  virtual void present(const core::ScreenState& screen) = 0;
  // Block until a key is waiting, without reading it.
  virtual void waitForKey() = 0;
  virtual RawKey readKey() = 0;
  // Non-blocking test used while work runs.
  virtual bool keyPressed() = 0;
  // Reads the key that keyPressed found while work runs.
  virtual RawKey readInterrupt() { return readKey(); }
  virtual void beep(int frequency, int milliseconds) = 0;
  virtual void delay(int milliseconds) = 0;
  // Hand the terminal back (Quit, or before writing to standard output).
  virtual void shutdown() = 0;
  // A seed the program took from the clock passes here: a recording writes it
  // down and a replay gives back the one written, so that random draws repeat.
  virtual uint32_t clockSeed(uint32_t fromClock) { return fromClock; }
};

// The clock's seed through the terminal, when there is one.
inline uint32_t clockSeedThrough(Terminal* terminal, uint32_t fromClock) {
  return terminal ? terminal->clockSeed(fromClock) : fromClock;
}

}  // namespace platform
