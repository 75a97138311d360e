// dBASE tables read in place: the dictionary from the field descriptors, the
// conversion of each field type, deleted records, and the tables refused.
// Expected values are read off the fixture records by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "../../tools/sample_writers.h"
#include "data/dbase_reader.h"
#include "data_fixture.h"
#include "refusal_helper.h"

namespace {

using data_testing::DataFixture;
using data_testing::slotText;
using sample_files::DbaseField;
constexpr double M = core::systemMissing;

const std::vector<DbaseField> mixedFields = {
    {"TITLE", 'C', 12}, {"CODE", 'C', 3},  {"SCORE", 'N', 6, 2}, {"OK", 'L', 1},
    {"BORN", 'D', 8},   {"NOTE", 'M', 10}, {"WEIGHTKILO", 'F', 5, 1}, {"ODD", 'X', 2}};

// Ten records, the third deleted; record i scores i, with blanks, odd logical
// letters and a blank date among them.
std::string tenRecords(int version) {
  const char* logical[] = {"T", "t", "?", "Y", "F", "N", "y", " ", "T", "Y"};
  std::vector<std::string> records;
  for (int i = 1; i <= 10; ++i) {
    std::string score = i == 5 ? "" : std::to_string(i) + ".50";
    std::string born = i == 6 ? "" : "202601" + std::to_string(10 + i);
    records.push_back(sample_files::dbaseRecord(
        mixedFields,
        {"Title number " + std::to_string(i), "AB", score, logical[i - 1], born, "0000000001",
         "70.5", "zz"},
        i == 3));
  }
  return sample_files::dbaseTable(version, mixedFields, records);
}

TEST(DbaseFile, TenRecordsWithTheThirdDeleted) {
  DataFixture f;
  f.write("table.dbf", tenRecords(3));
  ASSERT_TRUE(f.open("table.dbf"));
  const auto& d = f.st->data.dict;
  ASSERT_EQ(d.recordWidth, 8);
  EXPECT_EQ(d.variableCount, 8);
  EXPECT_EQ(d.caseCount, 10);
  EXPECT_EQ(d.sourceFormat, core::SourceFormat::DbaseRecords);
  EXPECT_EQ(d.recordLength, 1 + 12 + 3 + 6 + 1 + 8 + 10 + 5 + 2);
  EXPECT_EQ(d.dataStart, 32 + 32 * 8 + 1);
  const struct {
    const char* name;
    uint8_t type, width, decimals;
    int32_t fieldOffset;
  } expected[] = {{"TITLE", 1, 12, 0, 2},  {"CODE", 1, 3, 0, 14},      {"SCORE", 5, 6, 2, 17},
                  {"OK", 2, 1, 0, 23},     {"BORN", 3, 8, 0, 24},      {"NOTE", 10, 10, 0, 32},
                  {"WEIGHTKILO", 5, 5, 1, 42}, {"ODD", 0, 2, 0, 47}};
  for (int v = 1; v <= 8; ++v) {
    const auto& e = expected[v - 1];
    const auto& var = d.variables[v];
    EXPECT_EQ(var.name, e.name);
    EXPECT_EQ(var.type, e.type) << e.name;
    EXPECT_EQ(var.width, e.width) << e.name;
    EXPECT_EQ(var.decimals, e.decimals) << e.name;
    EXPECT_EQ(var.labelsEnd, e.fieldOffset) << e.name;
    EXPECT_EQ(var.missingValue, M);
    EXPECT_EQ(d.browseOrder[v], v);
  }
  EXPECT_EQ(f.report(),
            "This is a DBASE III file\r\n"
            "The table.dbf file contains\r\n"
            "        10 cases, each consisting of\r\n"
            "         8 variables (including system variables)\r\n"
            "----------\r\n");

  // Block by block: 7 rows from 8 records, then 2.
  auto& b = f.st->data.block;
  data::rewindCases(*f.st);
  data::readCaseBlock(*f.st);
  EXPECT_EQ(b.rowsFilled, 7);
  EXPECT_EQ(b.casesRead, 8);
  EXPECT_EQ(b.deletedSkipped, 1);
  data::readCaseBlock(*f.st);
  EXPECT_EQ(b.rowsFilled, 2);
  EXPECT_EQ(b.casesRead, 10);

  auto rows = f.cases();
  ASSERT_EQ(rows.size(), 9u);
  const int record[] = {1, 2, 4, 5, 6, 7, 8, 9, 10};
  // T/t/Y/y are true, F/N false, a blank not known.
  const double logical[] = {1, 1, 1, 0, 0, 1, M, 1, 1};
  for (size_t r = 0; r < 9; ++r) {
    SCOPED_TRACE(record[r]);
    const auto& c = rows[r];
    EXPECT_EQ(slotText(c[0]), "Title nu");
    EXPECT_EQ(slotText(c[1]), "AB      ");
    EXPECT_EQ(c[2], record[r] == 5 ? M : record[r] + 0.5);
    EXPECT_EQ(c[3], logical[r]);
    if (record[r] == 6) EXPECT_EQ(c[4], M);
    else EXPECT_EQ(slotText(c[4]), "202601" + std::to_string(10 + record[r]));
    EXPECT_EQ(c[5], M);
    EXPECT_EQ(c[6], 70.5);
    EXPECT_EQ(c[7], 0.0);
  }
}

TEST(DbaseFile, VersionByteNamesTheKind) {
  DataFixture f;
  f.write("four.dbf", tenRecords(139));
  ASSERT_TRUE(f.open("four.dbf"));
  EXPECT_EQ(f.report().substr(0, 25), "This is a DBASE IV file\r\n");
  EXPECT_EQ(f.cases().size(), 9u);
}

// A short date field is right-justified in the slot; a date field led by a
// space is missing.
TEST(DbaseFile, DateFieldsOfOtherWidths) {
  DataFixture f;
  std::vector<DbaseField> fields = {{"D", 'D', 6}, {"LONGDATE", 'D', 10}};
  f.write("dates.dbf", sample_files::dbaseTable(
                           3, fields,
                           {sample_files::dbaseRecord(fields, {"260101", "2026010199"}),
                            sample_files::dbaseRecord(fields, {" 60101", "20260101"})}));
  ASSERT_TRUE(f.open("dates.dbf"));
  auto rows = f.cases();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(slotText(rows[0][0]), "  260101");
  EXPECT_EQ(slotText(rows[0][1]), "20260101");
  EXPECT_EQ(rows[1][0], M);
}

// Record counts are 32-bit: 70 000 records are all read.
TEST(DbaseFile, MoreRecordsThanSixteenBits) {
  DataFixture f;
  std::vector<DbaseField> fields = {{"N", 'N', 5}};
  std::vector<std::string> records;
  for (int i = 0; i < 70000; ++i)
    records.push_back(sample_files::dbaseRecord(fields, {std::to_string(i % 1000)}));
  f.write("many.dbf", sample_files::dbaseTable(3, fields, records));
  ASSERT_TRUE(f.open("many.dbf"));
  EXPECT_EQ(f.st->data.dict.caseCount, 70000);
  auto rows = f.cases();
  ASSERT_EQ(rows.size(), 70000u);
  for (int i = 0; i < 70000; i += 997) EXPECT_EQ(rows[size_t(i)][0], i % 1000);
  EXPECT_EQ(rows.back()[0], 69999 % 1000);
}

// The sample written with shapelib's dbfcreate and dbfadd from growth.txt: a
// lost plant's height is a null field ("*****"), read as missing.
TEST(DbaseFile, SampleMadeByShapelib) {
  DataFixture f;
  f.write("growth.dbf",
          data_testing::readFile(std::string(ORDINEX_SOURCE_DIR) + "/resources/samples/growth.dbf"));
  ASSERT_TRUE(f.open("growth.dbf"));
  const auto& d = f.st->data.dict;
  ASSERT_EQ(d.recordWidth, 3);
  EXPECT_EQ(d.variables[2].name, "HEIGHT");
  EXPECT_EQ(d.variables[2].decimals, 1);
  auto rows = f.cases();
  ASSERT_EQ(rows.size(), 27u);
  EXPECT_EQ(rows[0], (std::vector<double>{1, 16.4, 6}));
  EXPECT_EQ(rows[13], (std::vector<double>{2, M, 7}));
  EXPECT_EQ(rows[26], (std::vector<double>{3, 25.4, 8}));
}

// Logical fields: T/t/Y/y true, F/f/N/n false, and "?" (what shapelib writes
// for a null), a blank or any other letter missing. The first eight are the
// field of T,Y,t,?,F,N,y,Y: 5 true, 2 false, 1 unknown, so a mean of 5/7.
TEST(DbaseFile, LogicalLettersInEitherCase) {
  const struct {
    const char* letter;
    double value;
  } cases[] = {{"T", 1}, {"Y", 1}, {"t", 1}, {"?", M}, {"F", 0}, {"N", 0}, {"y", 1},
               {"Y", 1}, {"f", 0}, {"n", 0}, {" ", M}, {"X", M}};
  std::vector<DbaseField> fields = {{"OK", 'L', 1}};
  std::vector<std::string> records;
  std::vector<double> expected;
  for (const auto& c : cases) {
    records.push_back(sample_files::dbaseRecord(fields, {c.letter}));
    expected.push_back(c.value);
  }
  DataFixture f;
  f.write("flags.dbf", sample_files::dbaseTable(3, fields, records));
  ASSERT_TRUE(f.open("flags.dbf"));
  std::vector<double> got;
  for (const auto& row : f.cases()) got.push_back(row[0]);
  EXPECT_EQ(got, expected);
}

// Names and texts as program text (code page 437): UTF-8 when they are valid
// UTF-8, else in the code page the language byte names, else byte for byte.
TEST(DbaseFile, NamesAndTextsByTheirCharacterSet) {
  const struct {
    uint8_t languageByte;
    std::string name, text;          // as stored
    std::string wantName, wantText;  // code page 437
  } cases[] = {
      {0x57, "GR\xC3\x96SSE", "Gr\xC3\xB6\xC3\x9F" "e", "GR\x99SSE", "Gr\x94\xE1" "e   "},
      {0x57, "GR\xD6SSE", "M\xFCller", "GR\x99SSE", "M\x81ller  "},  // Windows 1252
      {0x02, "\x8E" "BC", "\x9D", "\x8E" "BC", "?       "},  // 850: the \xD8 437 lacks
      {0x01, "GR\x99SSE", "\x94", "GR\x99SSE", "\x94       "},
      {0x00, "GR\x99SSE", "\xE1", "GR\x99SSE", "\xE1       "},  // no code page named
      {0xEE, "GR\x99SSE", "\xE1", "GR\x99SSE", "\xE1       "},  // a byte naming none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wantName + " " + std::to_string(c.languageByte));
    std::vector<DbaseField> fields = {{c.name, 'C', 10}};
    DataFixture f;
    f.write("names.dbf", sample_files::dbaseTable(
                             3, fields, {sample_files::dbaseRecord(fields, {c.text})},
                             c.languageByte));
    ASSERT_TRUE(f.open("names.dbf"));
    EXPECT_EQ(f.st->data.dict.variables[1].name, c.wantName);
    EXPECT_EQ(slotText(f.cases().at(0).at(0)), c.wantText);
  }
}

// Written by shapelib's dbfcreate and dbfadd (language byte 87, texts in
// UTF-8): a field GROSSE with an O umlaut, and X holding 1e39, -2e38, 1.7e38
// and 5 as dbfadd prints them. The first two lie beyond the 6-byte range
// (1.7014e38): 2 illegal values, so X keeps 1.7e38 and 5 (mean 8.5e37, N 2,
// by hand), as a text file of the same numbers does.
TEST(DbaseFile, ShapelibTableBeyondTheRange) {
  DataFixture f;
  f.write("range.dbf", data_testing::readFile(std::string(ORDINEX_SOURCE_DIR) +
                                              "/tests/data/fixtures/shapelib_range.dbf"));
  ASSERT_TRUE(f.open("range.dbf"));
  EXPECT_EQ(f.st->data.dict.variables[2].name, "GR\x99SSE");
  EXPECT_EQ(f.report(),
            "This is a DBASE III file\r\n"
            "     2 illegal values (recode as missing)\r\n"
            "The range.dbf file contains\r\n"
            "         4 cases, each consisting of\r\n"
            "         2 variables (including system variables)\r\n"
            "----------\r\n");
  auto rows = f.cases();
  ASSERT_EQ(rows.size(), 4u);
  const double x[] = {M, M, 1.7e38, 5};
  for (size_t r = 0; r < 4; ++r) {
    EXPECT_EQ(rows[r][0], x[r]) << r;
    EXPECT_EQ(slotText(rows[r][1]), "Gr\x94\xE1" "e   ");
  }
}

std::string withByte(std::string s, size_t at, char c) {
  s[at] = c;
  return s;
}

// `fields` numeric fields of `width` bytes, the last one `lastWidth` wide.
std::string wideTable(int fields, int width, int lastWidth) {
  std::vector<DbaseField> f;
  for (int i = 0; i < fields; ++i)
    f.push_back({"F" + std::to_string(i), 'N', i + 1 == fields ? lastWidth : width});
  std::vector<std::string> texts(size_t(fields), "1");
  return sample_files::dbaseTable(3, f, {sample_files::dbaseRecord(f, texts)});
}

TEST(DbaseFile, LimitsOfFieldsAndRecordLength) {
  // 500 fields and records of 4 096 bytes (the flag and 16 x 255 + 15) are read.
  for (auto [fields, width, last] : {std::tuple{500, 1, 1}, std::tuple{17, 255, 15}}) {
    DataFixture f;
    f.write("edge.dbf", wideTable(fields, width, last));
    ASSERT_TRUE(f.open("edge.dbf")) << fields;
    EXPECT_EQ(f.st->data.dict.recordLength, fields == 17 ? 4096 : 501);
    auto rows = f.cases();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size(), size_t(fields));
    EXPECT_EQ(rows[0].back(), 1.0);
  }
  // One more of either is refused.
  const char* invalid = "Invalid format - Not a valid data file";
  data_testing::expectRefusedKeepingPrevious("fields.dbf", wideTable(501, 1, 1), invalid);
  data_testing::expectRefusedKeepingPrevious("long.dbf", wideTable(17, 255, 16), invalid);
}

TEST(DbaseFile, MalformedTablesAreRefused) {
  const std::string good = tenRecords(3);
  const size_t recordLength = 48, headerLength = 32 + 32 * 8 + 1;
  std::string fieldPastRecord = good;
  fieldPastRecord[10] = char(recordLength - 1);  // the last field would run past the record
  std::string noEnd = good.substr(0, 32 + 32 * 8);  // descriptors without the end mark
  std::string headerInDescriptors = good;
  headerInDescriptors[8] = char(64);  // data would start inside the descriptors
  std::string noFields = good.substr(0, 32) + "\r";
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"memo.dbf", withByte(good, 0, char(131))},  // dBASE III with memo file
      {"seven.dbf", withByte(good, 0, char(4))},
      {"short.dbf", good.substr(0, 31)},
      {"cut.dbf", good.substr(0, headerLength + 9 * recordLength)},  // a record missing
      {"past.dbf", fieldPastRecord},
      {"noend.dbf", noEnd},
      {"inside.dbf", headerInDescriptors},
      {"nofields.dbf", noFields},
  };
  for (const auto& c : cases)
    data_testing::expectRefusedKeepingPrevious(c.name, c.content,
                                               "Invalid format - Not a valid data file");
}

}  // namespace
