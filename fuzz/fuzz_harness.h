// What every reader's fuzz target does with one input: write it to a file,
// open that file as a data set on a headless screen where Escape answers
// every error window, then read every case as a procedure would.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "core/program_state.h"
#include "data/case_block.h"
#include "data/dictionary.h"
#include "data/open_file.h"
#include "data/value_labels.h"
#include "platform/script_terminal.h"
#include "screen/screen.h"

namespace fuzzing {

inline void openAndRead(const uint8_t* bytes, size_t size, const char* extension,
                        const data::LotusRangePrompt& prompt = {}) {
  static const std::string dir = [] {
    char name[] = "/tmp/ordinex-fuzz-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    return std::string(name) + "/";
  }();
  const std::string path = dir + "input" + extension;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes, 1, size, f);
  std::fclose(f);

  // Escape answers the error windows; running out of keys throws, so a loop
  // of error windows shows up as a crash.
  std::deque<platform::ScriptToken> keys;
  std::string error;
  std::string escapes;
  for (int i = 0; i < 64; ++i) escapes += "<Esc>";
  if (!platform::parseKeyScript(escapes, keys, error)) std::abort();
  platform::ScriptTerminal terminal(keys, "");
  auto st = std::make_unique<core::ProgramState>();
  screen::initScreen(st->screen, &terminal, false);
  st->screen.windowTop = 2;
  st->screen.windowBottom = st->screen.lines - 1;
  st->programDirectory = dir;
  data::setUpDataSet(*st);

  if (data::openDataFile(*st, path, prompt)) {
    auto& d = st->data;
    for (int v = 1; v <= d.dict.recordWidth; ++v) data::loadValueLabels(*st, v);
    data::rewindCases(*st);
    while (d.block.casesRead < d.dict.caseCount && !st->abortFlag) {
      const int32_t before = d.block.casesRead;
      data::readCaseBlock(*st);
      if (d.block.casesRead <= before && !st->abortFlag) std::abort();  // no progress
      if (d.block.rowsFilled > core::blockRows) std::abort();
    }
  }
  data::closeDataSource(*st);
}

}  // namespace fuzzing
