// Opening text data files: translation into ORDINEX.TMP, the dictionary built
// from it, the report lines, and the failures that must leave the previous
// data set alone. Expected counts and values are worked out by hand from the
// fixture texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>

#include "data/file_summary.h"
#include "data/system_file.h"
#include "data/text_reader.h"
#include "../support/without_rights.h"
#include "data_fixture.h"

namespace {

using data_testing::DataFixture;
using data_testing::readFile;
constexpr double M = core::systemMissing;

TEST(TextFile, ThreeVariableExample) {
  DataFixture f;
  f.write("example.dat", "a,b,c\n1,2.5,3\n4,,6\n");
  ASSERT_TRUE(f.open("example.dat"));
  const auto& d = f.st->data.dict;
  EXPECT_TRUE(f.st->dataSetOpen);
  EXPECT_EQ(d.recordWidth, 3);
  EXPECT_EQ(d.variableCount, 3);
  EXPECT_EQ(d.caseCount, 2);
  EXPECT_EQ(d.sourceFormat, core::SourceFormat::SystemRows);
  for (int v = 1; v <= 3; ++v) {
    EXPECT_EQ(d.variables[v].name, std::string(1, char('A' + v - 1)));
    EXPECT_EQ(d.variables[v].decimals, 1);
    EXPECT_EQ(d.variables[v].width, 8);
    EXPECT_EQ(d.variables[v].type, core::TypeNumber);
    EXPECT_EQ(d.variables[v].missingValue, M);
    EXPECT_EQ(d.browseOrder[v], v);
  }
  EXPECT_EQ(f.cases(), (std::vector<std::vector<double>>{{1, 2.5, 3}, {4, M, 6}}));
  EXPECT_EQ(f.st->openFileName, "ORDINEX.TMP");
  EXPECT_EQ(f.report(),
            "The example.dat file has been translated to a temporary system file\r\n"
            "     1 illegal values (recode as missing)\r\n"
            "\r\n"
            "The example.dat file contains\r\n"
            "         2 cases, each consisting of\r\n"
            "         3 variables (including system variables)\r\n"
            "----------\r\n");
  // The system file holds the doubles case after case.
  std::string tmp = readFile(f.dir + "ORDINEX.TMP");
  ASSERT_EQ(tmp.size(), 6u * 8);
  double v5;
  std::memcpy(&v5, tmp.data() + 4 * 8, 8);
  EXPECT_EQ(v5, M);
  EXPECT_FALSE(std::filesystem::exists(f.dir + data::stagingFileName));
}

// One of a kind is said in the singular.
TEST(TextFile, SummaryOfOneCaseAndOneVariable) {
  DataFixture f;
  f.write("one.dat", "a\n7\n");
  ASSERT_TRUE(f.open("one.dat"));
  EXPECT_NE(f.report().find("         1 case, each consisting of\r\n"
                            "         1 variable (including system variables)\r\n"),
            std::string::npos)
      << f.report();
}

TEST(TextFile, DictionaryRules) {
  DataFixture f;
  f.write("rules.txt",
          "* survey of 2026\n"
          "VeryLongName,short,third\n"
          "1.250,2,3,99\n"        // three decimals raise A; the fourth field is ignored
          "   \n"                 // only spaces: a case of illegal values
          "* a comment between cases\n"
          "\n"
          "5,x.12\n"              // "x.12" is no number but raises B to 2 decimals
          "-1E2,.,7.\n");        // a lone "." is illegal, "7." is 7
  ASSERT_TRUE(f.open("rules.txt"));
  const auto& d = f.st->data.dict;
  ASSERT_EQ(d.recordWidth, 3);
  EXPECT_EQ(d.variables[1].name, "VERYLONG");
  EXPECT_EQ(d.variables[2].name, "SHORT");
  EXPECT_EQ(d.variables[1].decimals, 3);
  EXPECT_EQ(d.variables[2].decimals, 2);
  EXPECT_EQ(d.variables[3].decimals, 1);
  EXPECT_EQ(f.cases(), (std::vector<std::vector<double>>{
                           {1.25, 2, 3}, {M, M, M}, {5, M, M}, {-100, M, 7}}));
  EXPECT_NE(f.report().find("     6 illegal values (recode as missing)\r\n"), std::string::npos);
}

// Values the 6-byte real format cannot hold are illegal, on plain lines (the
// quick conversion) and on lines the splitter takes (quotes, leading spaces)
// alike. 1.7014118346031449E38 is the format's largest value, (2 - 2^-39) *
// 2^126; 1.701411834603145E38 the next double up (both by Python's repr).
TEST(TextFile, ValuesBeyondTheSixByteRealRangeAreIllegal) {
  const double max = 0x1.fffffffffep126;
  DataFixture f;
  f.write("range.dat",
          "A,B\n"
          "1.7014118346031449E38,-1.7014118346031449E38\n"
          "1.701411834603145E38,-1.701411834603145E38\n"
          "\"1.7014118346031449E38\",\"-1.7014118346031449E38\"\n"
          "\"1.701411834603145E38\",\"-1.701411834603145E38\"\n"
          "-1e308,1e308\n"
          "  -1e308  1e308\n"
          "1e38,\"-1e38\"\n");
  ASSERT_TRUE(f.open("range.dat"));
  EXPECT_EQ(f.cases(), (std::vector<std::vector<double>>{
                           {max, -max}, {M, M}, {max, -max}, {M, M}, {M, M}, {M, M}, {1e38, -1e38}}));
  EXPECT_NE(f.report().find("     8 illegal values (recode as missing)\r\n"), std::string::npos)
      << f.report();
}

// Names from the host are UTF-8: the file name in the report and the
// variable names come out in the console's characters (Ä 0x8E, ñ 0xA4,
// ö 0x94, ß 0xE1), "?" for a character it lacks, cut to 8 characters, not
// bytes. Letters beyond a to z keep their case.
TEST(TextFile, Utf8NamesInTheConsolesCharacters) {
  DataFixture f;
  f.st->options.extendedAscii = 1;
  f.write("UTF8 ñame.csv", "ÄGE,größe,日本x,ÄÄÄÄÄÄÄÄÄÄ\n30,1.8,1,2\n");
  ASSERT_TRUE(f.open("UTF8 ñame.csv"));
  const auto& v = f.st->data.dict.variables;
  EXPECT_EQ(v[1].name, "\x8EGE");
  EXPECT_EQ(v[2].name, "GR\x94\xE1" "E");
  EXPECT_EQ(v[3].name, "??X");
  EXPECT_EQ(v[4].name, std::string(8, '\x8E'));
  const std::string program = "The UTF8 \xA4" "ame.csv file has been translated";
  EXPECT_EQ(f.report().substr(0, program.size()), program);
  // The report file holds the name as UTF-8 again.
  const std::string host = "The UTF8 ñame.csv file has been translated";
  EXPECT_EQ(f.reportBytes().substr(0, host.size()), host);
}

// A header that is not UTF-8 (Latin-1 here) is taken byte for byte.
TEST(TextFile, HeaderNotInUtf8IsTakenAsItStands) {
  DataFixture f;
  f.write("latin.dat", "\xC4GE,GR\xD6\xDF" "E\n1,2\n");
  ASSERT_TRUE(f.open("latin.dat"));
  EXPECT_EQ(f.st->data.dict.variables[1].name, "\xC4GE");
  EXPECT_EQ(f.st->data.dict.variables[2].name, "GR\xD6\xDF" "E");
}

TEST(TextFile, CrLfFileTranslatesAsLfFile) {
  std::string lf = "* comment\nX Y\n1.5 2\n\n3 4.25\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  DataFixture a, b;
  a.write("lf.dat", lf);
  b.write("crlf.dat", crlf);
  ASSERT_TRUE(a.open("lf.dat"));
  ASSERT_TRUE(b.open("crlf.dat"));
  EXPECT_EQ(readFile(a.dir + "ORDINEX.TMP"), readFile(b.dir + "ORDINEX.TMP"));
  EXPECT_EQ(b.st->data.dict.variables[2].name, "Y");
  EXPECT_EQ(b.st->data.dict.variables[2].decimals, 2);
  EXPECT_EQ(b.st->data.dict.caseCount, 2);
}

// Case counts are 32-bit: 70 000 lines give 70 000 cases. The file spans
// several read buffers, mixes LF and CR LF, comment lines and quoted lines
// (which take the splitter rather than the quick conversion), so lines of
// every kind meet the buffer ends.
TEST(TextFile, MoreCasesThanSixteenBits) {
  DataFixture f;
  std::string text = "N,HALF\n";
  for (int i = 1; i <= 70000; ++i) {
    if (i % 997 == 0) text += "* a comment\r\n";
    std::string half = std::to_string(i / 2) + (i % 2 ? ".5" : "");
    text += i % 5 == 0 ? "\"" + std::to_string(i) + "\"," + half : std::to_string(i) + "," + half;
    text += i % 3 == 0 ? "\r\n" : "\n";
  }
  f.write("many.dat", text);
  ASSERT_GT(text.size(), size_t(3) << 18);
  ASSERT_TRUE(f.open("many.dat"));
  EXPECT_EQ(f.st->data.dict.caseCount, 70000);
  auto cases = f.cases();
  ASSERT_EQ(cases.size(), 70000u);
  for (int i = 1; i <= 70000; ++i)
    ASSERT_EQ(cases[size_t(i - 1)], (std::vector<double>{double(i), i / 2.0})) << i;
  EXPECT_EQ(f.st->data.dict.variables[2].decimals, 1);
  EXPECT_NE(f.report().find("     70000 cases"), std::string::npos);
  EXPECT_EQ(f.report().find("illegal"), std::string::npos);
}

// Each failure shows its message and leaves the data set opened before it
// open and readable.
TEST(TextFile, FailuresKeepThePreviousDataSet) {
  struct Case {
    const char* name;
    std::string content;
    const char* message;
  } cases[] = {
      {"comments.dat", "* only\n*comments\n\n", "Invalid format - No data line in the file"},
      {"empty.txt", "", "Invalid format - No data line in the file"},
      {"binary.csv", std::string("1,2\n\0\0\0\x9c\xff", 9),
       "Invalid format - Not a valid data file"},
      {"gone.dat", "", "File not found"},  // never written
      {"notes.doc", "A,B\n1,2\n", "Invalid format - Not a valid data file"},
  };
  for (const auto& c : cases) {
    DataFixture f("<Snap><Enter>");
    f.write("good.dat", "P,Q\n1,2\n3,4\n");
    ASSERT_TRUE(f.open("good.dat"));
    if (std::string(c.name) != "gone.dat") f.write(c.name, c.content);
    EXPECT_FALSE(f.open(c.name)) << c.name;
    EXPECT_NE(f.screens().find(c.message), std::string::npos) << c.name;
    EXPECT_TRUE(f.st->dataSetOpen) << c.name;
    EXPECT_EQ(f.st->openFileName, "ORDINEX.TMP");
    EXPECT_EQ(f.st->data.dict.variables[2].name, "Q") << c.name;
    EXPECT_EQ(f.cases(), (std::vector<std::vector<double>>{{1, 2}, {3, 4}})) << c.name;
    EXPECT_FALSE(std::filesystem::exists(f.dir + data::stagingFileName)) << c.name;
  }
}

// A full disk while ORDINEX.TMP is written: any key tries again, Escape gives
// up, and the previous data set stays.
TEST(TextFile, FullDiskLetsTheUserGiveUp) {
  DataFixture f("<Snap>r<Esc>");
  f.write("good.dat", "P\n1\n");
  ASSERT_TRUE(f.open("good.dat"));
  std::filesystem::create_symlink("/dev/full", f.dir + data::stagingFileName);
  f.write("big.dat", "A\n1\n2\n");
  EXPECT_FALSE(f.open("big.dat"));
  EXPECT_NE(f.screens().find("Disk full - Press <ESC>"), std::string::npos);
  EXPECT_EQ(f.st->ioResult, 101);
  EXPECT_FALSE(std::filesystem::exists(f.dir + data::stagingFileName));
  EXPECT_TRUE(f.st->dataSetOpen);
  EXPECT_EQ(f.cases(), (std::vector<std::vector<double>>{{1}}));
}

// Without the right to enter the data directory the file cannot be opened.
// Run as an unprivileged user in a child process, since root may enter anything.
TEST(TextFile, DirectoryWithoutRights) {
  DataFixture f("<Snap><Enter>");
  f.write("good.dat", "P\n1\n");
  ASSERT_TRUE(f.open("good.dat"));
  f.write("other.dat", "A\n5\n");
  std::filesystem::permissions(f.dir, std::filesystem::perms::owner_all);
  int status = testing_support::checkWithoutRights([&] {
    bool opened = f.open("other.dat");
    bool kept = f.st->dataSetOpen && f.st->data.dict.variables[1].name == "P";
    return !opened && kept && f.st->ioResult == 5;
  });
  EXPECT_EQ(status, 0);
  EXPECT_NE(f.screens().find("Access denied"), std::string::npos);
}

TEST(TextFile, OpeningAnotherFileReplacesTheDataSet) {
  DataFixture f;
  f.write("one.dat", "A B C\n1 2 3\n");
  f.write("two.dat", "X\n9\n8\n");
  ASSERT_TRUE(f.open("one.dat"));
  size_t before = f.st->memory.used;
  ASSERT_TRUE(data::setVariableLabel(*f.st, 1, std::string(80, 'L')));
  EXPECT_EQ(f.st->memory.used, before + 60);
  f.st->data.dict.variables[3].mark = 'z';
  data::buildVarLists(*f.st);
  ASSERT_TRUE(f.open("two.dat"));
  EXPECT_EQ(f.st->memory.used, before);
  EXPECT_EQ(f.st->data.dict.labels[1], "");
  EXPECT_EQ(f.st->data.dict.variables[3].mark, ' ');
  EXPECT_EQ(f.st->data.dict.variables[3].name, "");
  EXPECT_EQ(f.st->data.xList.count, 0);
  EXPECT_EQ(f.st->data.dict.browseOrder[2], 0);
  EXPECT_EQ(f.cases(), (std::vector<std::vector<double>>{{9}, {8}}));
  // Slots beyond the narrower record read as 0.
  EXPECT_EQ(f.st->data.block.slot(1, 3), 0.0);
}

// The sample files for newcomers open with the counts their comments describe.
TEST(TextFile, SamplesOpen) {
  struct Case {
    const char* name;
    int variables, cases;
    const char* illegal;
  } cases[] = {{"survey.dat", 5, 30, "     1 illegal"},
               {"blood.csv", 4, 24, "     1 illegal"},
               {"growth.txt", 3, 27, "     1 illegal"}};
  for (const auto& c : cases) {
    DataFixture f;
    std::string path = std::string(ORDINEX_SOURCE_DIR) + "/resources/samples/" + c.name;
    ASSERT_TRUE(data::openDataFile(*f.st, path)) << c.name;
    EXPECT_EQ(f.st->data.dict.variableCount, c.variables) << c.name;
    EXPECT_EQ(f.st->data.dict.caseCount, c.cases) << c.name;
    EXPECT_NE(f.report().find(c.illegal), std::string::npos) << c.name;
  }
}

}  // namespace
