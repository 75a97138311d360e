// The program installed as a Linux program: `cmake --install` into a prefix, the
// Debian package, a first run from either with an empty home, and the manual page.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <set>

#include "app/program.h"
#include "run_program.h"

namespace fs = std::filesystem;
using testing_support::commandOutput;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

const fs::path buildDir = ORDINEX_BINARY_DIR;
const fs::path sourceDir = ORDINEX_SOURCE_DIR;

// A new directory "/tmp/" + tag + 6 characters: always 13 characters long, so the
// tests know how long the paths below it are (the Data disk holds 35).
struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& tag) {
    std::string t = "/tmp/" + tag + "XXXXXX";
    if (mkdtemp(t.data())) path = t;
  }
  ~TempDir() {
    if (!path.empty()) fs::remove_all(path);
  }
};

int run(const std::string& cmd) {
  int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The regular files and links below root, as relative paths.
std::set<std::string> filesBelow(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (!e.is_directory() || e.is_symlink()) out.insert(e.path().lexically_relative(root).string());
  return out;
}

// What an installation holds below its prefix.
std::set<std::string> installedFiles() {
  std::set<std::string> out = {"bin/ordinex", "share/ordinex/ORDINEX.HLP",
                               "share/ordinex/ORDINEX.DEF", "share/man/man1/ordinex.1"};
  for (const auto& e : fs::directory_iterator(sourceDir / "resources/samples"))
    out.insert("share/ordinex/samples/" + e.path().filename().string());
  return out;
}

std::set<std::string> withPrefix(const std::string& prefix, const std::set<std::string>& files) {
  std::set<std::string> out;
  for (const auto& f : files) out.insert(prefix + f);
  return out;
}

// Open the first sample (blood.csv), all variables as X, Descriptives, help on
// it (F1), Quit.
const char* const sessionKeys = "<Esc>FO<Enter>VC<Ctrl-X><Enter>DD<F1><Snap><Esc>FQ";

struct Session {
  int exitCode;
  std::string screen, report, stderrText;
};

// Runs an installed program headless in work, with no ORDINEX_HOME and only
// the environment given.
Session runInstalled(const fs::path& exe, const fs::path& work, const std::string& env,
                     const std::string& keys) {
  writeFile(work / "session.keys", keys);
  int code = run("cd '" + work.string() +
                 "' && env -u ORDINEX_HOME -u XDG_CONFIG_HOME -u ORDINEX_MEMORY_MB " + env + " '" +
                 exe.string() + "' --keys session.keys --screen screen.txt >out.txt 2>err.txt");
  return {code, readFile(work / "screen.txt"), readFile(work / "ORDINEX.LST"),
          readFile(work / "err.txt")};
}

// The Data disk field of an option file (offset 85: length byte and 35 characters).
std::string dataDisk(const std::string& optionBytes) {
  if (optionBytes.size() < 121) return "?";
  return optionBytes.substr(86, size_t(uint8_t(optionBytes[85])));
}

// The shipped option file with another Data disk.
std::string shippedWithDataDisk(const std::string& disk) {
  std::string bytes = readFile(buildDir / "ORDINEX.DEF");
  bytes[85] = char(disk.size());
  bytes.replace(86, disk.size(), disk);
  return bytes;
}

void expectSessionWorked(const Session& s) {
  EXPECT_EQ(s.exitCode, 0) << s.stderrText << s.screen;
  EXPECT_NE(s.report.find("The blood.csv file has been translated"), std::string::npos) << s.report;
  EXPECT_NE(s.report.find("DESCRIPTIVE"), std::string::npos) << s.report;
  EXPECT_NE(s.screen.find("F1 More help"), std::string::npos) << s.screen;  // help file found
}

}  // namespace

TEST(Install, IntoAPrefixThenAFirstRunWithAnEmptyHome) {
  TempDir prefix("oi"), home("oh"), work("ow");
  ASSERT_FALSE(prefix.path.empty() || home.path.empty() || work.path.empty());
  ASSERT_EQ(run("cmake --install '" + buildDir.string() + "' --prefix '" + prefix.path.string() +
                "' >/dev/null"),
            0);
  ASSERT_EQ(filesBelow(prefix.path), installedFiles());
  EXPECT_EQ(readFile(prefix.path / "share/ordinex/ORDINEX.DEF"), readFile(buildDir / "ORDINEX.DEF"));
  EXPECT_EQ(readFile(prefix.path / "share/ordinex/ORDINEX.HLP"), readFile(buildDir / "ORDINEX.HLP"));

  Session s = runInstalled(prefix.path / "bin/ordinex", work.path,
                           "HOME='" + home.path.string() + "'", sessionKeys);
  expectSessionWorked(s);
  // The samples' path is exactly 35 characters long: the Data disk holds it.
  const std::string samples = prefix.path.string() + "/share/ordinex/samples";
  ASSERT_EQ(samples.size(), 35u);
  fs::path user = home.path / ".config/ordinex";
  std::string options = readFile(user / "ORDINEX.DEF");
  EXPECT_EQ(options, shippedWithDataDisk(samples));
  // ORDINEX.TMP lived in the per-user directory and went at Quit; the prefix
  // got nothing new.
  EXPECT_EQ(filesBelow(user), std::set<std::string>{"ORDINEX.DEF"});
  EXPECT_EQ(filesBelow(prefix.path), installedFiles());

  // The next run keeps the user's option file as it is.
  options[0] = char(100);  // Width
  writeFile(user / "ORDINEX.DEF", options);
  Session again = runInstalled(prefix.path / "bin/ordinex", work.path,
                               "HOME='" + home.path.string() + "'", "<Esc>FQ");
  EXPECT_EQ(again.exitCode, 0) << again.stderrText;
  EXPECT_EQ(readFile(user / "ORDINEX.DEF"), options);
}

TEST(Install, DestdirIsHonoured) {
  TempDir dest("od");
  ASSERT_FALSE(dest.path.empty());
  ASSERT_EQ(run("DESTDIR='" + dest.path.string() + "' cmake --install '" + buildDir.string() +
                "' --prefix /opt/ordinex >/dev/null"),
            0);
  EXPECT_EQ(filesBelow(dest.path), withPrefix("opt/ordinex/", installedFiles()));
}

TEST(Install, AnUnusablePerUserDirectoryIsToldAndNothingRuns) {
  TempDir prefix("oi"), work("ow");
  ASSERT_EQ(run("cmake --install '" + buildDir.string() + "' --prefix '" + prefix.path.string() +
                "' >/dev/null"),
            0);
  Session s = runInstalled(prefix.path / "bin/ordinex", work.path,
                           "XDG_CONFIG_HOME=/proc/no-such-place", "<Esc>FQ");
  EXPECT_EQ(s.exitCode, 1);
  EXPECT_NE(s.stderrText.find("cannot create the directory /proc/no-such-place/ordinex/"),
            std::string::npos)
      << s.stderrText;
  EXPECT_FALSE(fs::exists(work.path / "ORDINEX.LST"));
  EXPECT_EQ(filesBelow(prefix.path), installedFiles());
}

TEST(DebianPackage, HoldsTheFilesDependsOnNcurseswAndRunsFromAnUnpackedRoot) {
#ifdef ORDINEX_SANITIZED
  // The package is made the same way in both builds; the plain build checks it.
  GTEST_SKIP() << "packaging is checked in the plain build";
#endif
  TempDir out("op"), root("or"), config("oc"), home("oh"), work("ow");
  ASSERT_EQ(run("cpack -G DEB -B '" + out.path.string() + "' --config '" +
                (buildDir / "CPackConfig.cmake").string() + "' >'" + out.path.string() +
                "/cpack.log' 2>&1"),
            0)
      << readFile(out.path / "cpack.log");
  fs::path deb;
  for (const auto& e : fs::directory_iterator(out.path))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty());

  auto field = [&](const char* name) {
    std::string v = commandOutput("dpkg-deb -f '" + deb.string() + "' " + name);
    return v.substr(0, v.find('\n'));
  };
  EXPECT_EQ(field("Package"), "ordinex");
  EXPECT_EQ("ORDINEX " + field("Version") + "\n",
            commandOutput("'" + std::string(ORDINEX_EXE) + "' --version"));
  EXPECT_NE(field("Depends").find("libncursesw6"), std::string::npos) << field("Depends");

  // The file list: every line of "dpkg-deb -c" that is not a directory.
  std::set<std::string> listed;
  std::istringstream lines(commandOutput("dpkg-deb -c '" + deb.string() + "'"));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != 'd') listed.insert(line.substr(line.find("./") + 2));
  EXPECT_EQ(listed, withPrefix("usr/", installedFiles()));

  ASSERT_EQ(run("dpkg-deb -x '" + deb.string() + "' '" + root.path.string() + "'"), 0);
  Session s = runInstalled(root.path / "usr/bin/ordinex", work.path,
                           "HOME='" + home.path.string() + "' XDG_CONFIG_HOME='" +
                               config.path.string() + "'",
                           sessionKeys);
  expectSessionWorked(s);
  // The unpacked samples' path is 39 characters long, too long for the Data
  // disk: it names a link in the per-user directory instead.
  fs::path user = config.path / "ordinex";
  const std::string link = (user / "samples").string();
  EXPECT_EQ(dataDisk(readFile(user / "ORDINEX.DEF")), link);
  EXPECT_EQ(fs::read_symlink(link), root.path / "usr/share/ordinex/samples");
  EXPECT_EQ(filesBelow(user), (std::set<std::string>{"ORDINEX.DEF", "samples"}));
  EXPECT_TRUE(fs::is_empty(home.path));
  EXPECT_EQ(filesBelow(root.path / "usr/bin"), std::set<std::string>{"ordinex"});
}

TEST(ManualPage, RendersWithoutWarningsAndNamesEverySwitch) {
  const fs::path page = sourceDir / "resources/ordinex.1";
  const std::string quoted = "'" + page.string() + "'";
  EXPECT_EQ(commandOutput("groff -ww -man -Tutf8 -z " + quoted + " 2>&1"), "");
  EXPECT_EQ(commandOutput("MANROFFOPT=-ww MANWIDTH=80 man -l " + quoted + " 2>&1 >/dev/null"), "");
  std::string text = commandOutput("MANWIDTH=80 man -l " + quoted + " 2>/dev/null");
  std::string readme = readFile(sourceDir / "README.md");
  std::string help;
  for (const auto& e : fs::directory_iterator(sourceDir / "resources/help")) help += readFile(e.path());
  // Every long option of the usage text is described in the manual page and
  // the README; the help topics tell of --record.
  std::istringstream usage(app::usageText());
  int options = 0;
  for (std::string word; usage >> word;) {
    if (word.rfind("--", 0) != 0) continue;
    word.erase(word.find_last_not_of(":,.") + 1);
    ++options;
    EXPECT_NE(text.find(word), std::string::npos) << word;
    EXPECT_NE(readme.find(word), std::string::npos) << word;
  }
  EXPECT_GE(options, 5);
  EXPECT_NE(help.find("--record"), std::string::npos);
  for (const char* v : {"ORDINEX_HOME", "XDG_CONFIG_HOME", "<Interrupt>", "ORDINEX.TMP"})
    EXPECT_NE(text.find(v), std::string::npos) << v;
}
