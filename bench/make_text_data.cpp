// Writes the benchmark text data file: make_text_data FILE [CASES]
#include <cstdio>
#include <cstdlib>

#include "text_data_generator.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_text_data FILE [CASES]\n");
    return 2;
  }
  int cases = argc > 2 ? std::atoi(argv[2]) : bench_data::benchCases;
  if (!bench_data::writeTextDataFile(argv[1], cases)) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
