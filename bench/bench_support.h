// What the data benchmarks share: where their files live, a headless program
// state and the peak memory of the process.
#pragma once
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/program_state.h"
#include "data/dictionary.h"

namespace bench_support {

inline std::string benchDir() {
  const char* d = std::getenv("ORDINEX_BENCH_DIR");
  std::string dir = d && *d ? d : "/tmp/ordinex-bench";
  std::filesystem::create_directories(dir);
  return dir + "/";
}

inline double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

// A headless program state: no terminal, no report file.
inline std::unique_ptr<core::ProgramState> newState() {
  auto st = std::make_unique<core::ProgramState>();
  st->programDirectory = benchDir();
  st->options.outputToDisk = 0;
  st->options.outputWidth = 80;
  data::setUpDataSet(*st);
  return st;
}

}  // namespace bench_support
