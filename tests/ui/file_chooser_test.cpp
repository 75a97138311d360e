// The file chooser over host directories, and the Open file command.
#include "ui/file_chooser.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../support/without_rights.h"
#include "dialog_harness.h"
#include "platform/directory.h"
#include "report/report_file.h"
#include "screen/screen.h"

namespace {

namespace fs = std::filesystem;
using dialog_testing::Harness;
namespace key = screen::key;

// A scratch directory of named files and sub-directories ("name/"); the current
// directory is put back afterwards, since the chooser moves it.
struct Tree {
  fs::path dir;
  std::string home = platform::currentDirectory();
  explicit Tree(const std::vector<std::string>& names) {
    std::string tmpl = (fs::temp_directory_path() / "ordinex-choose-XXXXXX").string();
    dir = fs::canonical(mkdtemp(tmpl.data()));
    for (const auto& n : names) {
      if (n.back() == '/') fs::create_directories(dir / n);
      else std::ofstream(dir / n) << "A,B\n1,2\n3,4\n";
    }
  }
  ~Tree() {
    platform::changeDirectory(home);
    std::error_code ec;
    fs::permissions(dir / "locked", fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  std::string path() const { return dir.string() + "/"; }
};

// Runs the chooser; keeps the screen as it stood at every key.
struct ChooserRun {
  Harness h;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::vector<core::Cell>> cells;
  std::string result, directory;
  ChooserRun(const std::string& keys, const std::string& start) : h(keys), directory(start) {
    auto& st = h.state();
    st.screen.afterKeyHook = [this](int k) {
      std::vector<std::string> r(26);
      for (int i = 4; i <= 25; ++i) r[size_t(i)] = screen::rowText(h.state().screen, i);
      rows.push_back(r);
      cells.push_back(h.state().screen.cells);
      h.screens.push_back(h.terminal.screenText());
      return k;
    };
    result = ui::runFileChooser(st, directory);
  }
  // The entries of the page at key k, as drawn (marker and name).
  std::vector<std::string> entries(size_t k = 0) const {
    std::vector<std::string> out;
    for (int n = 1; n <= ui::chooserPageSize; ++n) {
      int col = 13 * ((n - 1) % 5 + 1) - 5, row = (n + 4) / 5 + 4;
      std::string cell = rows[k][size_t(row)].substr(size_t(col - 1), 14);
      cell.erase(cell.find_last_not_of(' ') + 1);
      if (cell.empty()) break;
      out.push_back(cell.substr(1));
    }
    return out;
  }
};

TEST(FileChooser, ListsDirectoriesThenDataFilesByName) {
  Tree t({"sub/", "Zeta/", ".hidden/", "A.DAT", "b.csv", "x.Txt", "notes.BAK", "README",
          ".h.dat", "data.wk1", "a-very-long-name.csv", "SPSS.SYS"});
  ChooserRun r("<Esc>", t.path());
  EXPECT_EQ(r.result, ui::chooserEscaped);
  EXPECT_EQ(r.entries(), (std::vector<std::string>{"/..", "/sub", "/Zeta", "a-very-long~",
                                                   "A.DAT", "b.csv", "data.wk1", "SPSS.SYS",
                                                   "x.Txt"}));
  const auto& rows = r.rows[0];
  EXPECT_EQ(rows[4].substr(7, 11 + t.path().size() + 1), " Directory " + t.path() + " ");
  // In a sub-directory the cursor starts on the second entry, past "..".
  const auto& colours = r.h.state().screen.colours;
  auto attrAt = [&](int col, int row) { return r.cells[0][size_t((row - 1) * 80 + col - 1)].attr; };
  EXPECT_EQ(attrAt(21, 5), screen::attr(colours.alertFg, colours.alertBg));
  EXPECT_NE(attrAt(8, 5), attrAt(21, 5));
  EXPECT_EQ(rows[25].substr(21, 34), "\x18\x19\x1a\x1b-Choose  \x3c\xc4\xd9-Select  Esc-Abort");
}

// Only directories and regular files are offered: opening a pipe would wait
// for a writer for ever, and a broken link has nothing behind it.
TEST(Directory, PipesAndBrokenLinksAreNoEntries) {
  Tree t({"kept.dat", "sub/"});
  ASSERT_EQ(mkfifo((t.dir / "pipe.dat").c_str(), 0600), 0);
  fs::create_symlink(t.dir / "gone.dat", t.dir / "broken.dat");
  fs::create_symlink(t.dir / "kept.dat", t.dir / "link.dat");
  std::vector<platform::DirEntry> entries;
  ASSERT_EQ(platform::listDirectory(t.path(), entries), 0);
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name + (e.isDirectory ? "/" : ""));
  EXPECT_EQ(names, (std::vector<std::string>{"../", "sub/", "kept.dat", "link.dat"}));
}

TEST(FileChooser, DataExtensionsAreTestedInCapitals) {
  const std::pair<const char*, bool> cases[] = {
      {"a.dat", true}, {"B.Csv", true}, {"c.TXT", true}, {"d.dbf", true}, {"e.sps", true},
      {"f.SYS", true}, {"g.wks", true}, {"h.Wk1", true}, {"i.bak", false}, {"README", false},
      {"j.", false},   {"k.da", false}, {"l.dat.bak", false}, {"m.csv.txt", true},
      {".dat", false},  // a hidden name, not an extension
      {"n.sav", true}, {"o.ZSAV", true}, {"p.Por", true}, {"q.dta", true},
      {"r.SAS7BDAT", true}, {"s.xpt", true}, {"t.sav.bak", false}, {"u.sas7bcat", false},
  };
  for (const auto& [name, listed] : cases) EXPECT_EQ(ui::isDataFileName(name), listed) << name;
}

TEST(FileChooser, ArrowKeysWalkTheGrid) {
  // 13 entries: rows 1-5, 6-10 and 11-13.
  struct Case {
    int key, from, count, to;
  } cases[] = {
      {key::Right, 13, 13, 1},  {key::Left, 1, 13, 13},  {key::Right, 5, 13, 6},
      {key::Down, 3, 13, 8},    {key::Down, 8, 13, 13},  {key::Down, 13, 13, 4},
      {key::Down, 9, 13, 5},    {key::Down, 10, 13, 1},  {key::Up, 12, 13, 7},
      {key::Up, 2, 13, 11},     {key::Up, 1, 13, 10},    {key::Up, 4, 13, 13},
      {key::Down, 3, 3, 1},     {key::Up, 1, 3, 3},      {key::Right, 1, 1, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ui::moveInGrid(c.key, c.from, c.count), c.to)
        << c.key << " from " << c.from << " of " << c.count;
}

TEST(FileChooser, EightyFilesMakeTwoPages) {
  std::vector<std::string> names;
  for (int i = 1; i <= 80; ++i)
    names.push_back("F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".DAT");
  Tree t(names);
  ChooserRun r("<PgDn><PgDn><PgUp><Esc>", t.path());
  ASSERT_EQ(r.rows.size(), 4u);
  EXPECT_EQ(r.entries(0).size(), 75u);  // ".." and F01 to F74
  EXPECT_EQ(r.rows[0][20].substr(67, 6), " PgDn ");
  EXPECT_EQ(r.entries(1), (std::vector<std::string>{"F75.DAT", "F76.DAT", "F77.DAT", "F78.DAT",
                                                    "F79.DAT", "F80.DAT"}));
  EXPECT_EQ(r.rows[1][20].substr(67, 6), " PgUp ");
  EXPECT_EQ(r.entries(2), r.entries(1));  // PgDn on the last page does nothing
  EXPECT_EQ(r.entries(3), r.entries(0));
}

TEST(FileChooser, EnterWalksIntoDirectoriesAndChoosesAFile) {
  Tree t({"sub/", "sub/in.csv", "top.csv"});
  {
    ChooserRun r("<Enter><Enter>", t.path());  // "sub", then "in.csv" (past "..")
    EXPECT_EQ(r.result, "in.csv");
    EXPECT_EQ(r.directory, t.path() + "sub/");
    EXPECT_EQ(platform::currentDirectory(), t.path() + "sub/");
  }
  {
    ChooserRun r("<Left><Enter><Snap><Esc>", t.path() + "sub/");  // ".." goes to the parent
    EXPECT_EQ(r.result, ui::chooserEscaped);
    EXPECT_EQ(r.directory, t.path());
    EXPECT_EQ(r.entries(2)[1], "/sub");
  }
}

TEST(FileChooser, DotDotLeadsBackTheWayTheUserCame) {
  Tree t({"real/", "real/in.csv", "home/"});
  fs::create_directory_symlink(t.dir / "real", t.dir / "home" / "samples");
  // Start in home/ through a path with "." and "..": the title shows it plain.
  ChooserRun r("<Enter><Left><Enter><Esc>", t.path() + "real/../home/./");
  EXPECT_EQ(r.rows[0][4].substr(7, 11 + t.path().size() + 5), " Directory " + t.path() + "home/");
  EXPECT_EQ(r.entries(1), (std::vector<std::string>{"/..", "in.csv"}));  // through the link
  EXPECT_EQ(r.directory, t.path() + "home/");  // not the link's real parent
  EXPECT_EQ(r.entries(3)[1], "/samples");

  const std::pair<const char*, const char*> paths[] = {
      {"/a/b/", "/a/"}, {"/a/b", "/a/"}, {"/", "/"}, {"/a/./b/../c/", "/a/"}, {"//a//", "/"}};
  for (const auto& [path, parent] : paths) EXPECT_EQ(platform::parentDirectory(path), parent);
}

TEST(FileChooser, MissingDirectoryIsAPathNotFound) {
  Harness h("<Esc>");
  std::string dir = "/nonexistent-ordinex/";
  EXPECT_EQ(ui::runFileChooser(h.state(), dir), "");
  EXPECT_TRUE(h.sawText("Path not found"));
}

// In a child process as a user without rights (nobody, when the tests run as
// root), since root may list any directory.
TEST(FileChooser, UnreadableDirectorySaysSoAndKeepsTheUserWhereHeWas) {
  Tree t({"locked/", "a.csv"});
  fs::permissions(t.dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(t.dir / "locked", fs::perms::owner_exec);  // may enter, may not list
  if (geteuid() == 0) {
    ASSERT_EQ(chown((t.dir / "locked").c_str(), testing_support::nobodyId,
                    testing_support::nobodyId), 0);
  }
  int status = testing_support::checkWithoutRights([&] {
    ChooserRun r("<Enter><Esc><Right><Enter>", t.path());
    // Still in the directory it was in.
    return r.h.sawText("Access denied") && r.result == "a.csv" && r.directory == t.path();
  });
  EXPECT_EQ(status, 0);
  // With the right to list it, the same keys go in.
  fs::permissions(t.dir / "locked", fs::perms::owner_all);
  ChooserRun r("<Enter><Esc>", t.path());
  EXPECT_FALSE(r.h.sawText("Access denied"));
}

TEST(FileChooser, EmptyPageSaysNoFiles) {
  Harness h("");
  ui::FileChooser fc;
  fc.directory = "/";
  ui::showChooserPage(h.state(), fc, 1);
  std::string row7 = h.row(7);
  EXPECT_EQ(row7.substr(31, 16), "*** NO FILES ***");
  EXPECT_EQ(fc.count, 0);
}

TEST(Directory, RootHasNoParentEntry) {
  std::vector<platform::DirEntry> entries;
  ASSERT_EQ(platform::listDirectory("/", entries), 0);
  ASSERT_FALSE(entries.empty());
  EXPECT_NE(entries[0].name, "..");
  EXPECT_TRUE(entries[0].isDirectory);
}

// Open file with the data directory given (as the options hold it) and the
// report captured; returns the report file's bytes.
std::string runOpenFile(Harness& h, const Tree& t, const std::string& dataDirectory) {
  auto& st = h.state();
  st.options.dataDirectory.set(dataDirectory);
  st.programDirectory = t.path();  // where the translation writes ORDINEX.TMP
  std::string report = t.path() + "REPORT.LST";
  st.options.outputToDisk = 1;
  EXPECT_EQ(report::openReportFile(st, report), 0);
  ui::openFileCommand(st);
  report::closeReportFile(st);
  return dialog_testing::readText(report);
}

TEST(OpenFileCommand, OpensTheChosenFileAndPutsTheDirectoryBack) {
  Tree t({"data/", "data/class.csv"});
  Harness h("<Enter><Enter>");
  std::string text = runOpenFile(h, t, t.path());
  EXPECT_TRUE(h.state().dataSetOpen);
  EXPECT_EQ(platform::currentDirectory(), t.home);
  EXPECT_NE(text.find("class.csv"), std::string::npos) << text;
}

// Host names are UTF-8: the chooser shows them in the console's characters
// (ö 0x94, ß 0xE1, ñ 0xA4; "?" for characters it lacks) and hands back the
// real name.
TEST(FileChooser, Utf8NamesShownInTheConsolesCharacters) {
  Tree t({"Größe/", "Größe/UTF8 ñame.csv", "Größe/日本.dat"});
  ChooserRun r("<Enter><Enter>", t.path());
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.entries(0), (std::vector<std::string>{"/..", "/Gr\x94\xE1" "e"}));
  EXPECT_EQ(r.entries(1), (std::vector<std::string>{"/..", "UTF8 \xA4" "ame.c~", "??.dat"}));
  const std::string title = " Directory " + t.path() + "Gr\x94\xE1" "e/ ";
  EXPECT_EQ(r.rows[1][4].substr(7, title.size()), title);
  EXPECT_EQ(r.result, "UTF8 ñame.csv");
  EXPECT_EQ(r.directory, t.path() + "Größe/");
}

// A data directory typed with accented letters is found on the host, and the
// report names the opened file in the console's characters (UTF-8 in the file).
TEST(OpenFileCommand, AccentedDataDirectoryAndFileName) {
  Tree t({"Größe/", "Größe/ñ.csv"});
  Harness h("<Enter>");
  std::string text = runOpenFile(h, t, t.path() + "Gr\x94\xE1" "e/");
  EXPECT_TRUE(h.state().dataSetOpen);
  EXPECT_EQ(text.rfind("The ñ.csv file has been translated", 0), 0u) << text;
}

TEST(OpenFileCommand, EscapeKeepsTheOpenDataSet) {
  Tree t({"b.csv"});
  Harness h("<Esc>");
  auto& st = h.state();
  st.options.dataDirectory.set(t.path());
  st.dataSetOpen = true;
  st.openFileName = "OLD.CSV";
  ui::openFileCommand(st);
  EXPECT_TRUE(st.dataSetOpen);
  EXPECT_EQ(st.openFileName, "OLD.CSV");
  EXPECT_EQ(platform::currentDirectory(), t.home);
}

}  // namespace
