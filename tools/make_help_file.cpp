// Writes the help file from the readable topic sources:
//   make_help_file <directory of *.txt topic files> <ORDINEX.HLP>
// Every line is written in the help file's compact coding, ended by CR LF.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ui/help_viewer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_help_file <help source directory> <help file>\n";
    return 2;
  }
  namespace fs = std::filesystem;
  std::vector<fs::path> paths;
  std::error_code ec;
  // Only regular files ending in .txt are taken. An iteration error ends the loop and is reported
  // from ec.
  for (const auto& e : fs::directory_iterator(argv[1], ec))
    if (e.is_regular_file() && e.path().extension() == ".txt") paths.push_back(e.path());
  if (ec) {
    std::cerr << "make_help_file: " << argv[1] << ": " << ec.message() << "\n";
    return 1;
  }
  // Sorting by path fixes the topic order, whatever order the directory lists them in.
  std::sort(paths.begin(), paths.end());
  std::vector<ui::HelpSourceFile> sources;
  for (const auto& p : paths) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    sources.push_back({p.string(), text.str()});
  }
  std::vector<std::string> lines;
  // An empty result means success. Otherwise nothing is written and the message is printed.
  std::string error = ui::buildHelpLines(sources, lines);
  if (!error.empty()) {
    std::cerr << "make_help_file: " << error << "\n";
    return 1;
  }
  std::string out;
  for (const auto& line : lines) out += ui::compressHelpLine(line) + "\r\n";
  // Writing to a ".part" file and then renaming it means the output path never holds a
  // half-written file. The inner block closes the file before the rename.
  std::string tmp = std::string(argv[2]) + ".part";
  {
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    if (!file) {
      std::cerr << "make_help_file: cannot write " << tmp << "\n";
      return 1;
    }
  }
  fs::rename(tmp, argv[2], ec);
  if (ec) {
    std::cerr << "make_help_file: " << argv[2] << ": " << ec.message() << "\n";
    return 1;
  }
  return 0;
}
