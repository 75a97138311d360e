// A program state over a temporary directory that is both the data directory
// and the program directory (where ORDINEX.TMP is written), with the screen on
// a key script, its snapshots kept, and the report file captured.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "data/case_block.h"
#include "data/dictionary.h"
#include "data/open_file.h"
#include "../support/report_text.h"
#include "platform/script_terminal.h"
#include "screen/screen.h"

namespace data_testing {

inline std::deque<platform::ScriptToken> tokens(const std::string& keys) {
  std::deque<platform::ScriptToken> t;
  std::string error;
  if (!platform::parseKeyScript(keys, t, error)) throw std::runtime_error(error);
  return t;
}

inline std::string makeTempDir() {
  char name[] = "/tmp/ordinex-data-XXXXXX";
  if (!mkdtemp(name)) throw std::runtime_error("mkdtemp");
  return name;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct DataFixture {
  std::string dir = makeTempDir() + "/";
  std::unique_ptr<core::ProgramState> st = std::make_unique<core::ProgramState>();
  platform::ScriptTerminal terminal;

  // Keys answer the error windows; "<Snap>" before a key records the window.
  explicit DataFixture(const std::string& keys = "") : terminal(tokens(keys), dir + "screens.txt") {
    screen::initScreen(st->screen, &terminal, false);
    st->screen.windowTop = 2;
    st->screen.windowBottom = st->screen.lines - 1;
    st->programDirectory = dir;
    st->options.outputToDisk = 1;
    st->options.outputWidth = 10;
    st->report.file = std::tmpfile();
    data::setUpDataSet(*st);
  }
  ~DataFixture() {
    data::closeDataSource(*st);
    if (st->report.file) std::fclose(st->report.file);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string write(const std::string& name, const std::string& content) {
    std::ofstream(dir + name, std::ios::binary) << content;
    return dir + name;
  }
  bool open(const std::string& name) { return data::openDataFile(*st, dir + name); }

  // Writes and opens a text file of two variables, X and Y, with case i
  // holding x(i) and y(i), and makes them the one pair of the X and Y lists.
  template <class X, class Y>
  void openPair(const std::string& name, int cases, const X& x, const Y& y) {
    std::string t = "X,Y\n";
    for (int i = 1; i <= cases; ++i) t += std::to_string(x(i)) + "," + std::to_string(y(i)) + "\n";
    write(name, t);
    EXPECT_TRUE(open(name));
    auto& d = st->data;
    d.xList.count = d.yList.count = 1;
    d.xList.vars[1] = 1;
    d.yList.vars[1] = 2;
  }

  // The report file's bytes as written (UTF-8, LF line ends).
  std::string reportBytes() {
    std::FILE* f = st->report.file;
    std::fflush(f);
    long end = std::ftell(f);
    std::string text(size_t(end), '\0');
    std::rewind(f);
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fseek(f, 0, SEEK_END);
    return text;
  }
  // The report as the program composed it (code page 437, CR LF).
  std::string report() { return testing_support::programReportText(reportBytes()); }
  // Every snapshot taken so far (the screen while an error window waited).
  std::string screens() { return readFile(dir + "screens.txt"); }

  // All cases of the data set, read block by block as a procedure does.
  std::vector<std::vector<double>> cases() {
    std::vector<std::vector<double>> out;
    auto& d = st->data;
    data::rewindCases(*st);
    do {
      data::readCaseBlock(*st);
      for (int r = 1; r <= d.block.rowsFilled; ++r) {
        out.emplace_back();
        for (int v = 1; v <= d.dict.recordWidth; ++v) out.back().push_back(d.block.slot(r, v));
      }
    } while (d.block.casesRead < d.dict.caseCount && !st->abortFlag);
    return out;
  }
};

}  // namespace data_testing
