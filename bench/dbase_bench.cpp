// Opening a dBASE table of 1 000 000 records of ten numeric fields and
// reading it whole, block by block, as a procedure does. The table is written
// once into ORDINEX_BENCH_DIR (default /tmp/ordinex-bench).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../tools/sample_writers.h"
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

// The same columns as the text benchmark's: counts, numbers with one and two
// decimals, signed numbers with one decimal, right-justified in N fields.
bool writeDbaseTable(const std::string& path) {
  using sample_files::DbaseField;
  std::vector<DbaseField> fields;
  const int widths[] = {5, 6, 6, 7}, decimals[] = {0, 1, 2, 1};
  for (int v = 0; v < bench_data::benchVariables; ++v)
    fields.push_back({"V" + std::to_string(v + 1), 'N', widths[v % 4], decimals[v % 4]});
  std::string header = sample_files::dbaseTable(3, fields, {});
  header.pop_back();  // the end-of-file mark goes after the records
  sample_files::set32(header, 4, uint32_t(bench_data::benchCases));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(header.data(), 1, header.size(), f);
  uint64_t x = bench_data::benchSeed;
  char buf[64];
  std::vector<std::string> texts(size_t(bench_data::benchVariables));
  for (int c = 0; c < bench_data::benchCases; ++c) {
    for (int v = 0; v < bench_data::benchVariables; ++v) {
      bench_data::benchValueText(x, v, buf, sizeof buf);
      texts[size_t(v)] = buf;
    }
    std::string record = sample_files::dbaseRecord(fields, texts);
    std::fwrite(record.data(), 1, record.size(), f);
  }
  std::fputc(26, f);
  bool ok = !std::ferror(f);
  return std::fclose(f) == 0 && ok;
}

std::string tableFile() {
  std::string path = benchDir() + "bench.dbf";
  if (!std::filesystem::exists(path) && !writeDbaseTable(path)) std::abort();
  return path;
}

// Open, then one full pass of block reading that touches every value.
void BM_OpenAndReadDbase(benchmark::State& state) {
  const std::string path = tableFile();
  const auto size = std::filesystem::file_size(path);
  auto st = newState();
  auto& d = st->data;
  double sum = 0;
  for (auto _ : state) {
    if (!data::openDataFile(*st, path)) state.SkipWithError("open failed");
    data::rewindCases(*st);
    do {
      data::readCaseBlock(*st);
      for (int r = 1; r <= d.block.rowsFilled; ++r)
        for (int v = 1; v <= d.dict.recordWidth; ++v) sum += d.block.slot(r, v);
    } while (d.block.casesRead < d.dict.caseCount && !st->abortFlag);
  }
  benchmark::DoNotOptimize(sum);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
  state.counters["cases"] = d.block.casesRead;
  state.counters["peak_MB"] = peakMegabytes();
  data::closeDataSource(*st);
}
BENCHMARK(BM_OpenAndReadDbase)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
