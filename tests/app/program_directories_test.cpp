// Where the program keeps its files, and the Data disk of a first-run option file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/program_directories.h"
#include "run_program.h"

namespace fs = std::filesystem;
using app::DirectoryEnvironment;

namespace {

// An installed tree (bin/ beside share/ordinex/) and a build tree (no share/).
struct Trees {
  // The process id in the name keeps test processes that run at the same time from sharing or
  // deleting each other's trees.
  fs::path root = fs::temp_directory_path() / ("ordinex_dirs_" + std::to_string(::getpid()));
  // Both paths end in a slash, and the build-tree case expects exactly this string back as the
  // program and help directories.
  std::string installedBin = (root / "inst/bin/").string();
  std::string buildDir = (root / "build/").string();
  // Only the installed tree has share/ordinex beside its bin; in the table, that is the only
  // difference between the installed-tree and build-tree cases.
  Trees() {
    fs::create_directories(root / "inst/bin");
    fs::create_directories(root / "inst/share/ordinex");
    fs::create_directories(root / "build");
  }
  // Removing root takes both trees away however the test ends, since a failed EXPECT does not skip
  // the destructor.
  ~Trees() { fs::remove_all(root); }
};

}  // namespace

TEST(ProgramDirectories, LookupTable) {
  Trees t;
  const std::string share = (t.root / "inst/share/ordinex/").string();
  // A relative ORDINEX_HOME such as "rel" is expected to be resolved against the test's working
  // directory, giving cwd + "/rel/".
  const std::string cwd = fs::current_path().string();
  struct Case {
    const char* what;
    // The four values are given by position: ORDINEX_HOME, XDG_CONFIG_HOME, HOME, then the
    // program's own directory, as the case texts show.
    DirectoryEnvironment env;
    std::string program, help, installed, error;
  };
  // A set ORDINEX_HOME wins over everything. In an installed tree, the options go under an
  // absolute XDG_CONFIG_HOME, otherwise under HOME/.config, and a trailing slash on HOME is not
  // doubled. With neither, program is empty and error is set, while help and installed still name
  // share. A build tree ignores XDG_CONFIG_HOME.
  const Case cases[] = {
      {"ORDINEX_HOME holds everything, installed or not",
       {"/opt/o", "/x", "/home/u", t.installedBin}, "/opt/o/", "/opt/o/", "", ""},
      {"a relative ORDINEX_HOME is made absolute",
       {"rel", "", "/home/u", t.buildDir}, cwd + "/rel/", cwd + "/rel/", "", ""},
      {"installed: XDG_CONFIG_HOME", {"", "/cfg", "/home/u", t.installedBin},
       "/cfg/ordinex/", share, share, ""},
      {"installed: a relative XDG_CONFIG_HOME is ignored", {"", "cfg", "/home/u", t.installedBin},
       "/home/u/.config/ordinex/", share, share, ""},
      {"installed: ~/.config", {"", "", "/home/u/", t.installedBin},
       "/home/u/.config/ordinex/", share, share, ""},
      {"installed without any home", {"", "", "", t.installedBin}, "", share, share,
       "no directory for the options: set HOME, XDG_CONFIG_HOME or ORDINEX_HOME"},
      {"a build tree keeps everything beside the program", {"", "/cfg", "/home/u", t.buildDir},
       t.buildDir, t.buildDir, "", ""},
  };
  // Each message carries c.what, so a failure names its row.
  for (const Case& c : cases) {
    app::ProgramDirectories d = app::locateDirectories(c.env);
    EXPECT_EQ(d.program, c.program) << c.what;
    EXPECT_EQ(d.help, c.help) << c.what;
    EXPECT_EQ(d.installed, c.installed) << c.what;
    EXPECT_EQ(d.error, c.error) << c.what;
  }
}

TEST(ProgramDirectories, FirstRunDataDiskFitsThirtyFiveCharacters) {
  // "/p/share/ordinex/samples" is 24 long; the prefix pads it to the length wanted.
  auto samplesOf = [](size_t length) {
    // Lengths add up as 1 + (length - 23) + 22, so samplesOf(36) is 36 long; length must be at
    // least 23.
    return "/" + std::string(length - 23, 'p') + "/share/ordinex/samples";
  };
  // This gives 1 + (linkLength - 9) + 1 characters, so adding "samples" brings it to exactly
  // linkLength.
  auto userOf = [](size_t linkLength) { return "/" + std::string(linkLength - 9, 'u') + "/"; };
  // These checks prove the helpers' arithmetic before any case depends on it.
  ASSERT_EQ(samplesOf(35).size(), 35u);
  ASSERT_EQ((userOf(35) + "samples").size(), 35u);
  struct Case {
    std::string samples, user, expected;
  };
  // At 35 characters the samples path is kept. At 36 the user directory plus "samples" is used if
  // that fits, and if neither fits the result is empty. A trailing slash is kept as given, and
  // ".." is collapsed, so the 33-character path becomes the 26-character one.
  const Case cases[] = {
      {samplesOf(35), userOf(20), samplesOf(35)},                     // at the limit
      {samplesOf(36), userOf(35), userOf(35) + "samples"},            // past it: the link
      {samplesOf(36), userOf(36), ""},                                // neither fits
      {"/usr/share/ordinex/samples/", "/h/.config/ordinex/", "/usr/share/ordinex/samples/"},
      {"/usr/bin/../share/ordinex/samples", "/h/", "/usr/share/ordinex/samples"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::firstRunDataDisk(c.samples, c.user), c.expected) << c.samples << " " << c.user;
}
