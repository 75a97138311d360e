// Runs the built program headless in a private directory and collects what it left.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

struct Run {
  int exitCode = -1;
  std::vector<std::string> screens;  // one text per snapshot, N lines of 80
  std::string stdoutText, stderrText;
  std::filesystem::path dir;
};

// Runs a shell command and returns what it wrote to standard output.
inline std::string commandOutput(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// A fresh program directory holding the shipped option file (unless told not to).
inline std::filesystem::path freshHome(const std::string& name, bool withOptions = true) {
  auto dir = std::filesystem::temp_directory_path() / ("ordinex_test_" + name + "_" +
                                                       std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  if (withOptions)
    std::filesystem::copy_file(std::filesystem::path(ORDINEX_BINARY_DIR) / "ORDINEX.DEF",
                               dir / "ORDINEX.DEF");
  return dir;
}

// Splits a snapshot file into screens of `lines` rows.
inline std::vector<std::string> splitScreens(const std::string& text, int lines) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line, cur;
  int n = 0;
  while (std::getline(in, line)) {
    cur += line + "\n";
    if (++n == lines) {
      out.push_back(cur);
      cur.clear();
      n = 0;
    }
  }
  return out;
}

// Runs ordinex with the key script in dir (the working directory too).
inline Run runKeys(const std::filesystem::path& dir, const std::string& keys,
                   const std::string& extraArgs = "", int lines = 25) {
  Run r;
  r.dir = dir;
  writeFile(dir / "test.keys", keys);
  std::string cmd = "cd '" + dir.string() + "' && env -u ORDINEX_MEMORY_MB ORDINEX_HOME='" + dir.string() + "' '" +
                    ORDINEX_EXE + "' --keys test.keys --screen screen.txt " + extraArgs +
                    " >stdout.txt 2>stderr.txt";
  int st = std::system(cmd.c_str());
  r.exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.screens = splitScreens(readFile(dir / "screen.txt"), lines);
  r.stdoutText = readFile(dir / "stdout.txt");
  r.stderrText = readFile(dir / "stderr.txt");
  return r;
}

}  // namespace testing_support
