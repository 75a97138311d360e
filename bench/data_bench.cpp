// Opening the 1 000 000 x 10 text data file (translation into ORDINEX.TMP)
// and a full pass of block reading over the translated file. The data file is
// written once into ORDINEX_BENCH_DIR (default /tmp/ordinex-bench).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/program_state.h"
#include "data/case_block.h"
#include "data/dictionary.h"
#include "data/open_file.h"
#include "bench_support.h"
#include "text_data_generator.h"

namespace {

using bench_support::benchDir;
using bench_support::newState;
using bench_support::peakMegabytes;

// The file is written only when it is absent, so a file left by an earlier run is reused, and a
// failed write aborts the whole benchmark program.
std::string dataFile() {
  std::string path = benchDir() + "bench.dat";
  if (!std::filesystem::exists(path) && !bench_data::writeTextDataFile(path)) std::abort();
  return path;
}

void BM_OpenTextFile(benchmark::State& state) {
  std::string path = dataFile();
  auto size = std::filesystem::file_size(path);
  // One state serves every iteration, so each timed openDataFile opens the same path again over
  // what the previous iteration left open.
  auto st = newState();
  for (auto _ : state) {
    if (!data::openDataFile(*st, path)) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(st->data.dict.caseCount);
  }
  // Throughput counts the whole text file once per iteration, so 10 iterations of a 45 MB file
  // report 450 MB.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
  state.counters["cases"] = st->data.dict.caseCount;
  state.counters["peak_MB"] = peakMegabytes();
  data::closeDataSource(*st);
}
BENCHMARK(BM_OpenTextFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAllBlocks(benchmark::State& state) {
  auto st = newState();
  // Opening happens once, outside the timed loop, so only rewinding and block reading are
  // measured.
  if (!data::openDataFile(*st, dataFile())) state.SkipWithError("open failed");
  auto& d = st->data;
  double sum = 0;
  for (auto _ : state) {
    data::rewindCases(*st);
    // The do-while reads at least one block per pass, then stops when casesRead reaches caseCount
    // or the abort flag is set.
    do {
      data::readCaseBlock(*st);
      // Rows count from 1; one value per row is added so the reads feed a result that
      // DoNotOptimize keeps.
      for (int r = 1; r <= d.block.rowsFilled; ++r) sum += d.block.slot(r, 10);
    } while (d.block.casesRead < d.dict.caseCount && !st->abortFlag);
  }
  benchmark::DoNotOptimize(sum);
  state.SetBytesProcessed(int64_t(state.iterations()) * d.sourceSize);
  state.counters["cases"] = d.block.casesRead;
  state.counters["peak_MB"] = peakMegabytes();
  data::closeDataSource(*st);
}
BENCHMARK(BM_ReadAllBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
