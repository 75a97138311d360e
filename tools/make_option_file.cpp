// Writes a 348-byte option file from a readable "field = value" source.
// Usage: make_option_file SOURCE OUTPUT [field=value ...]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "app/option_text.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_option_file SOURCE OUTPUT [field=value ...]\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "make_option_file: cannot read " << argv[1] << "\n";
    return 2;
  }
  // The set is value-initialised, so any field the source leaves unset stays zero.
  core::OptionSet o{};
  std::string line, error;
  int n = 0;
  // n counts lines from 1 for "file:line:" error messages.
  while (std::getline(in, line)) {
    ++n;
    if (!app::applyOptionLine(o, line, error)) {
      std::cerr << argv[1] << ":" << n << ": " << error << "\n";
      return 2;
    }
  }
  // Command-line assignments are applied after the source, so they override its values.
  for (int i = 3; i < argc; ++i)
    if (!app::applyOptionLine(o, argv[i], error)) {
      std::cerr << "make_option_file: " << error << "\n";
      return 2;
    }
  std::FILE* f = std::fopen(argv[2], "wb");
  // The struct's raw bytes are the file. A failed open, a short write or a failed close exits with
  // 1, while usage and parse errors exit with 2.
  if (!f || std::fwrite(&o, 1, sizeof o, f) != sizeof o || std::fclose(f) != 0) {
    std::cerr << "make_option_file: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
