// Runs one command of the program in process, as the main loop runs it: a data
// set opened from a few lines of text, variables marked, keys for its dialogs
// from a key script, and the report text out.
#pragma once
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/option_text.h"
#include "report_text.h"
#include "app/program.h"
#include "core/program_state.h"
#include "data/dictionary.h"
#include "data/open_file.h"
#include "platform/script_terminal.h"
#include "screen/screen.h"
#include "ui/menu_bar.h"

namespace testing_support {

struct ProcedureRequest {
  std::string dataName = "data.csv";  // decides the reader, as in the file chooser
  std::string dataText;
  // Variable names with their mark ('x', 'y' or 'z'), in the order they are marked.
  std::vector<std::pair<std::string, char>> marks;
  std::vector<int> commands;  // run one after the other (a selection first, for example)
  std::string keys;                      // key script read by the command's dialogs
  std::vector<std::string> optionLines;  // "field = value", over the shipped options
};

struct ProcedureResult {
  std::string report;  // what the command wrote, as the program composed it (CP437, CR LF)
  std::string error;   // why the run could not be made, empty when it was
};

// Runs the request in a fresh program state inside a private directory.
inline ProcedureResult runProcedure(const ProcedureRequest& request) {
  namespace fs = std::filesystem;
  ProcedureResult out;
  std::deque<platform::ScriptToken> tokens;
  if (!platform::parseKeyScript(request.keys, tokens, out.error)) return out;
  std::string dirTemplate = (fs::temp_directory_path() / "ordinex_case_XXXXXX").string();
  if (::mkdtemp(dirTemplate.data()) == nullptr) {
    out.error = "no temporary directory";
    return out;
  }
  const fs::path dir = dirTemplate;
  std::ofstream(dir / request.dataName, std::ios::binary) << request.dataText;

  platform::ScriptTerminal terminal(std::move(tokens), "", 25);
  auto st = std::make_unique<core::ProgramState>();
  st->headless = true;
  st->programDirectory = dir.string() + "/";
  screen::initScreen(st->screen, &terminal, false);
  data::setUpDataSet(*st);
  ui::buildMenuEntries(*st);
  st->run.selectionOn = 0;

  std::ifstream shipped(std::string(ORDINEX_SOURCE_DIR) + "/resources/options.def");
  std::vector<std::string> lines;
  for (std::string l; std::getline(shipped, l);) lines.push_back(l);
  lines.insert(lines.end(), request.optionLines.begin(), request.optionLines.end());
  for (const std::string& l : lines) {
    if (!app::applyOptionLine(st->options, l, out.error)) {
      out.error = "option \"" + l + "\": " + out.error;
      return out;
    }
  }
  st->options.outputToDisk = 1;
  st->options.outputToPrinter = 0;
  st->report.file = std::tmpfile();
  auto& s = st->screen;
  s.windowTop = 2;
  s.windowBottom = s.lines - 1;

  try {
    if (!data::openDataFile(*st, (dir / request.dataName).string())) {
      out.error = "the data file did not open";
    } else {
      auto& dict = st->data.dict;
      for (const auto& [name, mark] : request.marks) {
        bool found = false;
        for (int v = 1; v <= dict.recordWidth && v <= core::maxVariables; ++v)
          if (dict.variables[size_t(v)].name == name) {
            dict.variables[size_t(v)].mark = mark;
            found = true;
          }
        if (!found) out.error = "no variable " + name;
      }
      data::buildVarLists(*st);
      std::fflush(st->report.file);
      const long start = std::ftell(st->report.file);
      if (out.error.empty())
        for (int code : request.commands) app::runCommand(*st, core::CommandCode(code));
      std::fflush(st->report.file);
      const long end = std::ftell(st->report.file);
      out.report.resize(size_t(end - start));
      std::fseek(st->report.file, start, SEEK_SET);
      out.report.resize(std::fread(out.report.data(), 1, out.report.size(), st->report.file));
      out.report = programReportText(out.report);
    }
  } catch (const platform::InputEnded&) {
    out.error = "the key script ended before the command did";
  }
  data::closeDataSource(*st);
  std::fclose(st->report.file);
  st->report.file = nullptr;
  std::error_code ec;
  fs::remove_all(dir, ec);
  return out;
}

}  // namespace testing_support
