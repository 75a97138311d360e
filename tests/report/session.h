// A program state on a headless 25-line screen with the report window at rows
// 2..24, keys from a key script, and a scratch directory for files.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "platform/script_terminal.h"
#include "report/destinations.h"
#include "report/report_file.h"
#include "screen/screen.h"

namespace report_test {

// Sets up one test's program state: it parses the key script, builds a scripted terminal, sets the
// report window and cursor, and fixes the output options so reports go to the screen only. Each
// time a key is awaited, the idle hook copies the text of the error window into prompts, so a test
// can check what was asked and in what order. The destructor closes the report file and the
// printer before it removes the scratch directory. readFile and writeFile read and write whole
// files as raw bytes.
struct Session {
  std::unique_ptr<platform::ScriptTerminal> term;
  std::unique_ptr<core::ProgramState> st = std::make_unique<core::ProgramState>();
  // Row 11 (where the error window shows its text) each time a key is awaited.
  std::vector<std::string> prompts;
  std::filesystem::path dir;

  explicit Session(const std::string& keys = "") {
    std::deque<platform::ScriptToken> tokens;
    std::string error;
    EXPECT_TRUE(platform::parseKeyScript(keys, tokens, error)) << error;
    term = std::make_unique<platform::ScriptTerminal>(std::move(tokens), "", 25);
    screen::initScreen(st->screen, term.get(), false);
    auto& s = st->screen;
    s.windowTop = 2;
    s.windowBottom = 24;
    s.cursorX = 1;
    s.cursorY = 2;
    // The hook captures this, so it relies on the Session staying where it was built; the
    // unique_ptr members and the user-declared destructor keep it from being copied or moved.
    s.idleHook = [this] { prompts.push_back(promptText()); };
    auto& o = st->options;
    o.outputWidth = 80;
    o.extendedAscii = 1;
    o.outputToDisk = 0;
    o.outputToPrinter = 0;
    o.printerLineFeed = 1;
    o.printerFormFeed = 0;
    o.printerDevice = 31;
    o.beepOnError = 1;
    o.printerInit.set("");
    std::string tmpl = (std::filesystem::temp_directory_path() / "ordinex-report-XXXXXX").string();
    // mkdtemp fills in the six X's of the buffer in place and creates the directory, which is why
    // it gets the string's writable data.
    dir = mkdtemp(tmpl.data());
  }
  // Any report file or printer output still open is closed first, so no open file is left in the
  // directory while it is removed.
  ~Session() {
    report::closeReportFile(*st);
    report::closePrinter(*st);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir, ec);
  }

  std::string promptText() const {
    std::string row = screen::rowText(st->screen, 11);
    // The prompt lies between the first two '\xBA' bytes on row 11. If either is missing, the
    // result is empty.
    size_t a = row.find('\xBA'), b = a == std::string::npos ? a : row.find('\xBA', a + 1);
    if (b == std::string::npos) return "";
    std::string inside = row.substr(a + 1, b - a - 1);
    // Drops the one cell of padding at each side. For example, "\xBA Sure? \xBA" gives " Sure? "
    // inside and returns "Sure?".
    return inside.substr(1, inside.size() - 2);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::string row(int r) const { return screen::rowText(st->screen, r); }
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace report_test
