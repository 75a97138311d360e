// Random key scripts through the built program over a directory of awkward data
// files: every run must end as a run ends (Quit, or the script running out) with
// nothing from the sanitizers. Seeds are fixed, so a failure names a script that
// fails again.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// The samples of every format, and data files that have broken readers before:
// nothing, only comments, binary bytes under a text name, very wide and very long lines, odd names, files that
// pretend to be of the binary formats, a directory loop and a dangling link loop.
void writeAwkwardData(const fs::path& d) {
  fs::create_directories(d);
  for (const char* name :
       {"blood.csv", "growth.txt", "survey.dat", "growth.dbf", "growth.sys", "growth.wk1"})
    fs::copy_file(fs::path(ORDINEX_SOURCE_DIR) / "resources" / "samples" / name, d / name);
  writeFile(d / "empty.csv", "");
  writeFile(d / "comments.txt", "* only a comment\n* and another\n");
  std::string bytes;
  std::mt19937 gen(7);
  for (int i = 0; i < 3000; ++i) bytes += char(gen() & 0xFF);
  writeFile(d / "binary.csv", bytes);
  std::string wide;
  for (int c = 0; c < 300; ++c) wide += (c ? "," : "") + ("V" + std::to_string(c));
  for (int r = 0; r < 4; ++r) {
    wide += "\n";
    for (int c = 0; c < 300; ++c) wide += (c ? "," : "") + std::to_string((r * c) % 17);
  }
  writeFile(d / "wide.csv", wide + "\n");
  std::string longLine;
  for (int i = 0; i < 1000; ++i) longLine += "1 ";
  writeFile(d / "longline.txt", "A B\n" + longLine + "\n2 3\n" + std::string(2000, 'x') + "\n");
  writeFile(d / "with space.csv", "A,B\n1,2\n3,4\n");
  writeFile(d / "\xC3\xBCmlaut daten.csv", "\xC3\x84,B\n1,2\n3,4\n");
  writeFile(d / "weird.csv", "A,,A,\"B\n1,2\n,,,,,,,\n\"x\",1e999,-1e999\nnan,inf,1,2,3\n");
  writeFile(d / "crlf.csv", std::string("A,B\r\n1,2\r\n\x1a", 12));
  writeFile(d / "fake.dbf", "\x03" + std::string(40, '\xff'));
  writeFile(d / "fake.sys", "$FL2" + std::string(100, '\0'));
  writeFile(d / "fake.wk1", std::string("\0\0\x02\0\x06\x04", 6) + std::string(50, '\xff'));
  fs::create_directories(d / "no rights");
  writeFile(d / "no rights" / "x.csv", "a,b\n");
  fs::permissions(d / "no rights", fs::perms::none);
  fs::create_directory_symlink(".", d / "self");
  fs::create_symlink("loop2", d / "loop1");
  fs::create_symlink("loop1", d / "loop2");
}

// The entries of that directory in the file chooser, ".." aside.
constexpr unsigned fileEntries = 22;

// Keys weighted as a hurried user presses them: menu hot letters, Enter and
// Escape most, then arrows, function keys, digits, letters and editing keys.
std::string randomScript(unsigned seed, int length) {
  static const std::vector<std::pair<std::string, int>> special = {
      {"<Enter>", 12}, {"<Esc>", 10},      {"<Up>", 4},       {"<Down>", 6},   {"<Left>", 4},
      {"<Right>", 4},  {"<F1>", 3},        {"<F2>", 3},       {"<F3>", 3},     {"<F5>", 1},
      {"<F10>", 2},    {"<Tab>", 3},       {"<Shift-Tab>", 1}, {"<Backspace>", 2},
      {"<Interrupt>", 2}, {"<Home>", 1},   {"<End>", 1},      {"<PgUp>", 1},   {"<PgDn>", 1},
      {"<Ins>", 1},    {"<Del>", 1},       {"<Space>", 2},    {"<Ctrl-Space>", 1},
      {"<Ctrl-X>", 1}, {"<Ctrl-Y>", 1},    {"<Shift-F3>", 1}};
  static const std::string hot = "FVDCNOISKQXYEFRMTWLUBA", digits = "0123456789.-",
                           letters = "abcdefghijklmnopqrstuvwxyz*?/ ";
  int total = 0;
  for (const auto& s : special) total += s.second;
  std::mt19937 gen(seed);  // the engine's sequence is fixed by the standard; no distributions
  auto pick = [&gen](size_t n) { return size_t(gen() % n); };
  // Half the scripts first open a file (the chooser starts on its second entry,
  // and the even seeds step through the entries in turn) and mark variables,
  // so the random part reaches the procedures on every format.
  std::string keys = "x";
  if (seed % 2 == 0) {
    keys += "FO";
    for (unsigned i = (seed / 2 - 1) % fileEntries; i > 0; --i) keys += "<Right>";
    keys += "<Enter><Esc><F3>" + std::string(seed % 4 ? "<Ctrl-X>" : "xy<Ctrl-Y>") + "<Enter>";
  }
  for (int i = 0; i < length; ++i) {
    size_t r = pick(100);
    if (r < 30) {
      keys += hot[pick(hot.size())];
    } else if (r < 40) {
      keys += digits[pick(digits.size())];
    } else if (r < 47) {
      keys += letters[pick(letters.size())];
    } else {
      int w = int(pick(size_t(total)));
      for (const auto& s : special)
        if ((w -= s.second) < 0) {
          keys += s.first;
          break;
        }
    }
  }
  return keys;
}

// Runs the program on the script in home/data, with a generous limit so a hang
// ends the run (exit 124) instead of the test.
testing_support::Run runInData(const fs::path& home, const std::string& keys) {
  testing_support::Run r;
  r.dir = home;
  writeFile(home / "test.keys", keys);
  std::string cmd = "cd '" + (home / "data").string() + "' && env -u ORDINEX_MEMORY_MB ORDINEX_HOME='" +
                    home.string() + "' timeout 60 '" + ORDINEX_EXE +
                    "' --keys ../test.keys --screen ../screen.txt >../stdout.txt 2>../stderr.txt";
  int st = std::system(cmd.c_str());
  r.exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.stderrText = readFile(home / "stderr.txt");
  return r;
}

bool sanitizerSpoke(const std::string& err) {
  return err.find("Sanitizer") != std::string::npos ||
         err.find("runtime error") != std::string::npos;
}

TEST(Monkey, RandomScriptsEndCleanly) {
  fs::path home = fs::canonical(freshHome("monkey"));
  fs::copy_file(fs::path(ORDINEX_BINARY_DIR) / "ORDINEX.HLP", home / "ORDINEX.HLP");
  writeAwkwardData(home / "data");
  for (unsigned seed = 1; seed <= 2 * fileEntries; ++seed) {
    std::string keys = randomScript(seed, 60);
    testing_support::Run r = runInData(home, keys);
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 3)
        << "seed " << seed << " exit " << r.exitCode << "\n" << keys << "\n" << r.stderrText;
    EXPECT_FALSE(sanitizerSpoke(r.stderrText)) << "seed " << seed << "\n" << keys << "\n"
                                               << r.stderrText;
    // Options saved by one script must not leak into the next.
    fs::copy_file(fs::path(ORDINEX_BINARY_DIR) / "ORDINEX.DEF", home / "ORDINEX.DEF",
                  fs::copy_options::overwrite_existing);
  }
  fs::permissions(home / "data" / "no rights", fs::perms::owner_all);
  fs::remove_all(home);
}

// In a real terminal whose input has ended (stdin at end of file, a closed
// terminal) the key wait must end the program cleanly, not repeat the last key
// for ever.
TEST(Monkey, EndOfTerminalInputEndsTheProgram) {
  fs::path home = fs::canonical(freshHome("monkey_eof"));
  std::string cmd = "cd '" + home.string() + "' && ORDINEX_HOME='" + home.string() +
                    "' TERM=xterm LINES=25 COLUMNS=80 timeout 60 '" + ORDINEX_EXE +
                    "' </dev/null >/dev/null 2>stderr.txt";
  int st = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 3) << readFile(home / "stderr.txt");
  EXPECT_FALSE(fs::exists(home / "ORDINEX.TMP"));
  fs::remove_all(home);
}

// A screen file that cannot be written would lose every snapshot of the run
// without a word: the program refuses to start, as for an unreadable key script.
TEST(Monkey, UnwritableScreenFileIsRefused) {
  fs::path home = fs::canonical(freshHome("monkey_screen"));
  writeFile(home / "test.keys", "xFQ");
  std::string cmd = "cd '" + home.string() + "' && ORDINEX_HOME='" + home.string() + "' '" +
                    ORDINEX_EXE + "' --keys test.keys --screen no/such/dir/s.txt 2>stderr.txt";
  int st = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 2);
  EXPECT_NE(readFile(home / "stderr.txt").find("no/such/dir/s.txt"), std::string::npos);
  fs::remove_all(home);
}

}  // namespace
