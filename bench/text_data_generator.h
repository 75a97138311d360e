// Writes the benchmark's text data file: a header of 10 names and 1 000 000
// lines of 10 comma-separated numbers (about 45 MB), the same on every run.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace bench_data {

inline constexpr int benchCases = 1000000;
inline constexpr int benchVariables = 10;

inline constexpr uint64_t benchSeed = 88172645463325252ull;

// The next value of column v (from 0) as text, from the generator state x.
// Each column keeps one format, as the columns of a real data file do:
// counts, measurements with one or two decimals, signed scores.
inline void benchValueText(uint64_t& x, int v, char* buf, size_t size) {
  x ^= x << 13;
  x ^= x >> 7;
  x ^= x << 17;
  unsigned r = unsigned(x % 100000);
  switch (v % 4) {
    case 0: std::snprintf(buf, size, "%u", r % 1000); break;
    case 1: std::snprintf(buf, size, "%u.%u", r % 100, r / 7 % 10); break;
    case 2: std::snprintf(buf, size, "%u.%02u", r % 10, r / 3 % 100); break;
    default: std::snprintf(buf, size, "%s%u.%u", r % 3 ? "" : "-", r % 50, r / 11 % 10); break;
  }
}

// Returns false when the file could not be written.
inline bool writeTextDataFile(const std::string& path, int cases = benchCases) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::string line = "* benchmark data: 10 variables\n";
  for (int v = 1; v <= benchVariables; ++v)
    line += "V" + std::to_string(v) + (v < benchVariables ? "," : "\n");
  std::fputs(line.c_str(), f);
  uint64_t x = benchSeed;
  char buf[64];
  for (int c = 0; c < cases; ++c) {
    line.clear();
    for (int v = 0; v < benchVariables; ++v) {
      benchValueText(x, v, buf, sizeof buf);
      line += buf;
      line += v + 1 < benchVariables ? ',' : '\n';
    }
    if (std::fputs(line.c_str(), f) < 0) break;
  }
  bool ok = !std::ferror(f);
  return std::fclose(f) == 0 && ok;
}

}  // namespace bench_data
