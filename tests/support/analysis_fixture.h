// A program state with a screen on a key script, a small data set described in
// the dictionary (no cases) and the report file captured in a temporary file.
#pragma once
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "data/dictionary.h"
#include "platform/script_terminal.h"
#include "screen/screen.h"

namespace testing_support {

inline std::deque<platform::ScriptToken> keyTokens(const std::string& keys) {
  std::deque<platform::ScriptToken> tokens;
  std::string error;
  if (!platform::parseKeyScript(keys, tokens, error)) throw std::runtime_error(error);
  return tokens;
}

struct AnalysisFixture {
  std::unique_ptr<core::ProgramState> st = std::make_unique<core::ProgramState>();
  platform::ScriptTerminal terminal;

  // Variables 1.. are numbers with no missing value, named as given.
  explicit AnalysisFixture(const std::vector<std::string>& names, const std::string& keys = "")
      : terminal(keyTokens(keys), "") {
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

  // Everything written to the report file so far.
  std::string report() {
    std::FILE* f = st->report.file;
    std::fflush(f);
    long end = std::ftell(f);
    std::string text(size_t(end), '\0');
    std::rewind(f);
    size_t got = std::fread(text.data(), 1, text.size(), f);
    text.resize(got);
    std::fseek(f, 0, SEEK_END);
    return text;
  }
};

}  // namespace testing_support
