// A program state on a key script with the shipped option file, for the dialog
// and editor tests. Every key read leaves a copy of the screen text behind, so a
// test can look at error windows and dialogs as they stood.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "platform/script_terminal.h"
#include "screen/screen.h"

namespace dialog_testing {

inline core::OptionSet shippedOptions() {
  core::OptionSet o{};
  std::ifstream in(std::string(ORDINEX_BINARY_DIR) + "/ORDINEX.DEF", std::ios::binary);
  in.read(reinterpret_cast<char*>(&o), sizeof o);
  EXPECT_EQ(in.gcount(), std::streamsize(sizeof o)) << "build the option_file target first";
  return o;
}

inline std::deque<platform::ScriptToken> tokens(const std::string& keys) {
  std::deque<platform::ScriptToken> out;
  std::string error;
  EXPECT_TRUE(platform::parseKeyScript(keys, out, error)) << error;
  return out;
}

struct Harness {
  std::unique_ptr<core::ProgramState> st = std::make_unique<core::ProgramState>();
  platform::ScriptTerminal terminal;
  std::vector<std::string> screens;  // UTF-8 screen text at every key read
  std::vector<int> hotKeys;          // what the dialogs passed to the hook
  std::vector<std::string> hotKeyScreens;

  explicit Harness(const std::string& keys) : terminal(tokens(keys), "", 25) {
    screen::initScreen(st->screen, &terminal, false);
    st->options = shippedOptions();
    st->screen.afterKeyHook = [this](int code) {
      screens.push_back(terminal.screenText());
      return code;
    };
    st->dialogHotKeyHook = [this](int key, int, int) {
      hotKeys.push_back(key);
      hotKeyScreens.push_back(terminal.screenText());
    };
  }

  core::ProgramState& state() { return *st; }

  // True when some screen seen at a key read showed the text.
  bool sawText(const std::string& text) const {
    for (const auto& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  std::string row(int r) const { return screen::rowText(st->screen, r); }
};

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace dialog_testing
