// A program state with a screen on a key script, a small data set described in
// the dictionary (no cases) and the report file captured in a temporary file.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../data/data_fixture.h"
#include "report_text.h"
#include "core/program_state.h"
#include "data/dictionary.h"
#include "platform/script_terminal.h"
#include "screen/screen.h"

namespace testing_support {

// A key-script terminal that counts beeps and keeps the screen as it stood
// when each key was read.
class RecordingTerminal : public platform::ScriptTerminal {
 public:
  using ScriptTerminal::ScriptTerminal;
  int beeps = 0;
  std::vector<std::vector<std::string>> screens;  // per key read: rows 1..N as CP437 text

  void beep(int, int) override { ++beeps; }
  void present(const core::ScreenState& s) override {
    shownRows.assign(size_t(s.lines), std::string(80, ' '));
    for (int r = 0; r < s.lines; ++r)
      for (int c = 0; c < 80; ++c) shownRows[size_t(r)][size_t(c)] = char(s.cells[size_t(r * 80 + c)].ch);
    ScriptTerminal::present(s);
  }
  platform::RawKey readKey() override {
    screens.push_back(shownRows);
    return ScriptTerminal::readKey();
  }
  // Columns from..from+length-1 of a row of the screen seen at key `k` (0-based).
  std::string text(size_t k, int row, int from, int length) const {
    return screens.at(k).at(size_t(row - 1)).substr(size_t(from - 1), size_t(length));
  }

 private:
  std::vector<std::string> shownRows;
};

struct AnalysisFixture {
  std::unique_ptr<core::ProgramState> st = std::make_unique<core::ProgramState>();
  RecordingTerminal terminal;

  // Variables 1.. are numbers with no missing value, named as given.
  explicit AnalysisFixture(const std::vector<std::string>& names, const std::string& keys = "")
      : terminal(data_testing::tokens(keys), "") {
    screen::initScreen(st->screen, &terminal, false);
    st->screen.windowTop = 2;
    st->screen.windowBottom = st->screen.lines - 1;
    data::setUpDataSet(*st);
    auto& d = st->data.dict;
    for (size_t v = 1; v <= names.size(); ++v) {
      d.variables[v].name = names[v - 1];
      d.variables[v].type = core::TypeNumber;
      d.variables[v].missingValue = core::systemMissing;
      d.browseOrder[v] = int16_t(v);
    }
    d.recordWidth = uint16_t(names.size());
    d.variableCount = int16_t(names.size());
    st->dataSetOpen = true;
    st->options.outputToDisk = 1;
    st->options.outputWidth = 10;
    st->report.file = std::tmpfile();
  }
  ~AnalysisFixture() {
    if (st->report.file) std::fclose(st->report.file);
  }

  void lists(const std::vector<int16_t>& x, const std::vector<int16_t>& y) {
    auto& d = st->data;
    d.xList.count = int16_t(x.size());
    for (size_t i = 0; i < x.size(); ++i) d.xList.vars[i + 1] = x[i];
    d.yList.count = int16_t(y.size());
    for (size_t i = 0; i < y.size(); ++i) d.yList.vars[i + 1] = y[i];
  }

  // Everything written to the report file so far, as the program composed it
  // (code page 437, CR LF; the file itself is UTF-8 with LF line ends).
  std::string report() {
    std::FILE* f = st->report.file;
    std::fflush(f);
    std::string text(size_t(std::ftell(f)), '\0');
    std::rewind(f);
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fseek(f, 0, SEEK_END);
    return programReportText(text);
  }
};

}  // namespace testing_support
