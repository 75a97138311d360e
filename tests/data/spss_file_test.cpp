// SPSS/PC+ system files: the dictionary read through the file's directory,
// compressed and uncompressed data, variable and value labels, and the files
// refused. The fixtures come from tools/sample_writers.h, whose layout PSPP
// 1.6 reads back with the same values (DESCRIPTIVES and LIST on growth.sys).
#include <gtest/gtest.h>

#include <cstring>

#include "../../tools/sample_writers.h"
#include "data/file_bytes.h"
#include "data/spss_reader.h"
#include "data/value_labels.h"
#include "data_fixture.h"
#include "refusal_helper.h"

namespace {

using data_testing::DataFixture;
using data_testing::slotText;
using sample_files::SpssVariable;
constexpr double M = core::systemMissing;

// Four variables: a number with labels, a string, a hidden slot of width 0,
// and a name written with an inner space.
std::vector<SpssVariable> fourVariables() {
  std::vector<SpssVariable> v(4);
  v[0] = {"GROUP", 5, 8, 0, 9.0, "Treatment group", {{1, "placebo"}, {2, "drug"}, {1, "again"}}};
  v[1] = {"CITY", 1, 8, 0, M, "", {}};
  v[2] = {"", 5, 0, 0, M, "", {}};
  v[3] = {"A B", 5, 8, 2, M, "", {}};
  return v;
}

// Nine cases; case k holds k - 1 in GROUP (codes 105, 106, ...), and the
// values that need a code of their own: -103 (code 2), missing, and
// fractions kept whole in the 8 bytes after the codes.
std::vector<std::vector<double>> nineCases() {
  std::vector<std::vector<double>> cases;
  for (int k = 1; k <= 9; ++k)
    cases.push_back({double(k - 1), sample_files::stringValue("TOWN" + std::to_string(k)),
                     k == 4 ? M : -103.0, k + 0.25});
  return cases;
}

TEST(SpssFile, CompressedNineCases) {
  DataFixture f;
  f.write("nine.sys", sample_files::spssSystemFile(fourVariables(), nineCases(), true));
  ASSERT_TRUE(f.open("nine.sys"));
  const auto& d = f.st->data.dict;
  EXPECT_EQ(d.sourceFormat, core::SourceFormat::CompressedSpss);
  ASSERT_EQ(d.recordWidth, 4);
  EXPECT_EQ(d.variableCount, 3);  // the width-0 slot is not listed
  EXPECT_EQ(d.caseCount, 9);
  EXPECT_EQ(d.variables[1].name, "GROUP");
  EXPECT_EQ(d.variables[1].missingValue, 9.0);
  EXPECT_EQ(d.variables[2].type, core::TypeString);
  EXPECT_EQ(d.variables[4].name, "AB");
  EXPECT_EQ(d.variables[4].decimals, 2);
  EXPECT_EQ(d.labels[1], "Treatment group");
  EXPECT_EQ(d.labels[2], "");
  EXPECT_EQ((std::vector<int>{d.browseOrder[1], d.browseOrder[2], d.browseOrder[3],
                              d.browseOrder[4]}),
            (std::vector<int>{1, 2, 4, 0}));
  EXPECT_EQ(f.report(),
            "This is a SPSS/PC+ system file\r\n"
            "The nine.sys file contains\r\n"
            "         9 cases, each consisting of\r\n"
            "         3 variables (including system variables)\r\n"
            "----------\r\n");

  auto& b = f.st->data.block;
  data::rewindCases(*f.st);
  data::readCaseBlock(*f.st);
  EXPECT_EQ(b.rowsFilled, 8);
  // 8 cases of 4 values take exactly 4 groups: the next block starts on one.
  const int32_t firstGroups = f.st->data.bufferPosition;
  data::readCaseBlock(*f.st);
  EXPECT_EQ(b.rowsFilled, 1);
  EXPECT_EQ(b.casesRead, 9);
  EXPECT_GT(f.st->data.bufferPosition, firstGroups);

  auto rows = f.cases();
  ASSERT_EQ(rows.size(), 9u);
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    const auto& c = rows[size_t(k - 1)];
    EXPECT_EQ(c[0], k - 1);  // codes 105, 106, ...
    EXPECT_EQ(slotText(c[1]), "TOWN" + std::to_string(k) + "   ");
    EXPECT_EQ(c[2], k == 4 ? M : -103.0);  // code 0 and code 2
    EXPECT_EQ(c[3], k + 0.25);
  }
  EXPECT_FALSE(f.st->abortFlag);
}

TEST(SpssFile, ValueLabelsFromTheLabelArea) {
  DataFixture f;
  f.write("nine.sys", sample_files::spssSystemFile(fourVariables(), nineCases(), true));
  ASSERT_TRUE(f.open("nine.sys"));
  auto table = data::loadValueLabels(*f.st, 1);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[1].value, 2.0);
  EXPECT_EQ(table[1].label, "drug");
  EXPECT_EQ(data::valueLabelOf(table, 1.0), "placebo");  // the first of two
  EXPECT_TRUE(data::loadValueLabels(*f.st, 2).empty());
  // Loading labels moves the file; the next rewind reads the cases again.
  EXPECT_EQ(f.cases().size(), 9u);
}

TEST(SpssFile, UncompressedReadFromItsDataStart) {
  DataFixture f;
  std::string file = sample_files::spssSystemFile(fourVariables(), nineCases(), false);
  // Move the data record 100 bytes on, leaving junk where it stood.
  const size_t dataAt = data::le32(reinterpret_cast<const unsigned char*>(file.data()) + 32);
  file.insert(dataAt, std::string(100, '\x55'));
  sample_files::set32(file, 32, uint32_t(dataAt + 100));
  f.write("plain.sys", file);
  ASSERT_TRUE(f.open("plain.sys"));
  EXPECT_EQ(f.st->data.dict.sourceFormat, core::SourceFormat::SystemRows);
  EXPECT_EQ(f.st->data.dict.dataStart, int32_t(dataAt + 100));
  auto rows = f.cases();
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[8][0], 8.0);
  EXPECT_EQ(rows[3][2], M);
  EXPECT_EQ(rows[8][3], 9.25);
}

// Records placed elsewhere than usual are found through the directory; a
// product of the family other than the usual one is accepted.
TEST(SpssFile, RecordsFoundThroughTheDirectory) {
  std::string usual = sample_files::spssSystemFile(fourVariables(), nineCases(), true,
                                                   "DESPSS/PC+ System File Written by Data Entry II");
  // Shift everything after the directory by 64 bytes.
  std::string moved = usual.substr(0, 256) + std::string(64, '\0') + usual.substr(256);
  for (int r = 0; r < 4; ++r) {
    size_t at = size_t(8 + 8 * r);
    sample_files::set32(moved, at,
                        data::le32(reinterpret_cast<const unsigned char*>(moved.data()) + at) + 64);
  }
  DataFixture f;
  f.write("moved.dat", moved);  // recognised by the product, whatever the name
  ASSERT_TRUE(f.open("moved.dat"));
  EXPECT_EQ(f.st->data.dict.variables[4].name, "AB");
  EXPECT_EQ(f.st->data.dict.labels[1], "Treatment group");
  EXPECT_EQ(data::loadValueLabels(*f.st, 1).size(), 3u);
  auto rows = f.cases();
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[8][3], 9.25);
}

// More compressed data than one read buffer holds: the buffer is refilled
// as the groups use it up, a group lying across its end included.
TEST(SpssFile, CompressedDataAcrossBufferRefills) {
  std::vector<SpssVariable> vars(3);
  vars[0] = {"X", 5, 8, 3, M, "", {}};
  vars[1] = {"Y", 5, 8, 3, M, "", {}};
  vars[2] = {"Z", 5, 8, 0, M, "", {}};
  std::vector<std::vector<double>> cases;
  for (int k = 0; k < 4001; ++k) cases.push_back({k + 0.5, -k - 0.125, double(k % 7)});
  DataFixture f;
  std::string file = sample_files::spssSystemFile(vars, cases, true);
  ASSERT_GT(file.size(), 2 * core::readBufferSize);
  f.write("long.sys", file);
  ASSERT_TRUE(f.open("long.sys"));
  auto rows = f.cases();
  ASSERT_EQ(rows.size(), 4001u);
  for (int k = 0; k < 4001; ++k)
    ASSERT_EQ(rows[size_t(k)], (std::vector<double>{k + 0.5, -k - 0.125, double(k % 7)})) << k;
  EXPECT_FALSE(f.st->abortFlag);
}

// A compressed stream that ends before the stated case count: found at
// opening, the data set keeps the complete cases and the report says so; no
// error window, and the case loop is not broken off.
TEST(SpssFile, CompressedDataEndingEarly) {
  DataFixture f("<Snap><Enter>");
  std::string file = sample_files::spssSystemFile(fourVariables(), nineCases(), true);
  file.resize(file.size() - 20);
  const auto* dir = reinterpret_cast<const unsigned char*>(file.data());
  sample_files::set32(file, 36, uint32_t(file.size() - data::le32(dir + 32)));
  f.write("short.sys", file);
  ASSERT_TRUE(f.open("short.sys"));
  EXPECT_EQ(f.report(),
            "This is a SPSS/PC+ system file\r\n"
            "   The file ends early: 8 of 9 cases read\r\n"
            "The short.sys file contains\r\n"
            "         8 cases, each consisting of\r\n"
            "         3 variables (including system variables)\r\n"
            "----------\r\n");
  auto rows = f.cases();
  ASSERT_EQ(rows.size(), 8u);
  auto nine = nineCases();
  EXPECT_EQ(rows, std::vector<std::vector<double>>(nine.begin(), nine.begin() + 8));
  EXPECT_FALSE(f.st->abortFlag);
  EXPECT_EQ(f.screens(), "");

  // PSPP 1.6 (GET FILE, LIST) reads this file as 7 cases, 1.25 1 to 7.25 7,
  // and says that it ends in a partial case.
  std::vector<SpssVariable> two(2);
  two[0].name = "A";
  two[1].name = "B";
  std::vector<std::vector<double>> cases;
  for (int k = 1; k <= 9; ++k) cases.push_back({k + 0.25, double(k)});
  std::string cut = sample_files::spssSystemFile(two, cases, true);
  cut.resize(cut.size() - 20);
  sample_files::set32(cut, 36,
                      uint32_t(cut.size() - data::le32(reinterpret_cast<const unsigned char*>(
                                                 cut.data()) + 32)));
  DataFixture g;
  g.write("cut.sys", cut);
  ASSERT_TRUE(g.open("cut.sys"));
  EXPECT_NE(g.report().find("The file ends early: 7 of 9 cases read"), std::string::npos);
  EXPECT_EQ(g.cases(), std::vector<std::vector<double>>(cases.begin(), cases.begin() + 7));
}

std::string withWord(std::string s, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
  return s;
}

std::vector<SpssVariable> numbers(int n) {
  std::vector<SpssVariable> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[size_t(i)].name = "V" + std::to_string(i + 1);
  return v;
}

TEST(SpssFile, FiveHundredVariablesAndOneMore) {
  DataFixture f;
  f.write("wide.sys", sample_files::spssSystemFile(
                          numbers(500), {std::vector<double>(500, 7.0)}, true));
  ASSERT_TRUE(f.open("wide.sys"));
  auto rows = f.cases();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][499], 7.0);
  data_testing::expectRefusedKeepingPrevious(
      "wider.sys",
      sample_files::spssSystemFile(numbers(501), {std::vector<double>(501, 7.0)}, true),
      "Invalid format - Not a valid data file");
}

TEST(SpssFile, MalformedFilesAreRefused) {
  const std::string good = sample_files::spssSystemFile(fourVariables(), nineCases(), false);
  const size_t header = 0x100;
  const size_t size = good.size();
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"truncated header", good.substr(0, 300)},
      {"compression word 2", withWord(good, header + 82, 2, 2)},
      {"compression word 256", withWord(good, header + 82, 256, 2)},
      {"no variables", withWord(good, header + 84, 0, 2)},
      {"header past the end", withWord(good, 8, uint32_t(size - 100), 4)},
      {"variables past the end", withWord(good, 20, uint32_t(size), 4)},
      {"labels past the end", withWord(good, 28, uint32_t(size), 4)},
      {"data past the end", withWord(good, 32, uint32_t(size), 4)},
      {"uncompressed data cut short", good.substr(0, size - 8)},
  };
  for (const auto& c : cases)
    data_testing::expectRefusedKeepingPrevious(std::string(c.name) + ".sys", c.content,
                                               "Invalid format - Not a valid data file");
}

// Labels that cannot be read, or lie past the 32 KB read of the label area,
// are left out and counted; the data and the other labels stay.
TEST(SpssFile, LabelsThatDoNotFitAreLeftOut) {
  const std::string good = sample_files::spssSystemFile(fourVariables(), nineCases(), false);
  const size_t variables = 0x1B0, labels = variables + 4 * 32;
  const size_t size = good.size();
  const size_t labelArea = labels + 8;
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"label position past the file", withWord(good, variables + 8, uint32_t(size), 4)},
      {"label running past the file",
       withWord(good, variables + 8, uint32_t(size - labelArea), 4)},
      {"value labels past the file", withWord(good, variables + 4, uint32_t(size), 4)},
      {"value labels ending before they start", withWord(good, variables + 4, 1, 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataFixture f;
    f.write("labels.sys", c.content);
    ASSERT_TRUE(f.open("labels.sys"));
    EXPECT_NE(f.report().find("   1 labels lie past 32 KB of labels: left out\r\n"),
              std::string::npos)
        << f.report();
    EXPECT_EQ(f.cases(), nineCases());
  }

  // 130 labels of 255 characters take 256 bytes each: label 128 ends on the
  // last byte of the 32 KB read, labels 129 and 130 lie past it.
  std::vector<SpssVariable> vars = numbers(130);
  for (int v = 0; v < 130; ++v) vars[size_t(v)].label = std::string(255, char('A' + v % 26));
  DataFixture f;
  f.write("long.sys", sample_files::spssSystemFile(vars, {std::vector<double>(130, 2.5)}, true));
  ASSERT_TRUE(f.open("long.sys"));
  EXPECT_NE(f.report().find("   2 labels lie past 32 KB of labels: left out\r\n"),
            std::string::npos)
      << f.report();
  const auto& d = f.st->data.dict;
  EXPECT_EQ(d.labels[128], std::string(60, char('A' + 127 % 26)));
  EXPECT_EQ(d.labels[129], "");
  EXPECT_EQ(d.labels[130], "");
  EXPECT_EQ(f.cases(), (std::vector<std::vector<double>>{std::vector<double>(130, 2.5)}));
}

TEST(SpssFile, SignatureWherever) {
  std::string file = sample_files::spssSystemFile(fourVariables(), nineCases(), true);
  auto head = [](const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); };
  EXPECT_TRUE(data::hasSpssSignature(head(file), file.size()));
  std::string windows =
      sample_files::spssSystemFile(fourVariables(), nineCases(), true,
                                   "PCSPSS SYSTEM FILE.  IBM PC DOS, SPSS for Windows");
  EXPECT_TRUE(data::hasSpssSignature(head(windows), windows.size()));
  std::string other = withWord(file, 0x104, 0x53505353 + 1, 4);  // no "SPSS" at 4
  other.replace(291, 8, "spss/pc+");
  EXPECT_FALSE(data::hasSpssSignature(head(other), other.size()));
  // The usual place alone, without the directory words, still counts.
  std::string bare = withWord(file, 0, 0, 4);
  EXPECT_TRUE(data::hasSpssSignature(head(bare), bare.size()));
}

}  // namespace
