// Lotus worksheets read in place: the range prompt and its texts, names from
// the name row, types from the first data row, the cells of each kind, and
// the worksheets refused. Expected values are read off the fixture sheets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>

#include "../../tools/sample_writers.h"
#include "data/lotus_reader.h"
#include "report/io_errors.h"
#include "data_fixture.h"
#include "wk1_fixture.h"
#include "refusal_helper.h"

namespace {

using data_testing::DataFixture;
using data_testing::slotText;
using sample_files::LotusSheet;
constexpr double M = core::systemMissing;

// A prompt that answers with the given texts in turn, then with Escape.
data::LotusRangePrompt answers(std::deque<std::string> texts, int* asked = nullptr) {
  return [texts, asked](core::ProgramState&, std::string& text) mutable {
    if (asked) ++*asked;
    if (texts.empty()) return false;
    text = texts.front();
    texts.pop_front();
    return true;
  };
}

// Names in row 1 of A..C (D lies outside the range A1..C11); data in rows 2
// to 11, row 5 and row 11 without any cell; row 12 lies below the range.
std::string tenCaseSheet() {
  LotusSheet s;
  s.extent(1, 1, 4, 12);
  s.label(1, 1, "'First name ");
  s.number(2, 1, 7.0);
  s.label(3, 1, "^score");
  s.label(4, 1, "'OUTSIDE");
  s.label(1, 2, "'HELLO");
  s.integer(2, 2, 5);
  s.number(3, 2, 0.125);  // three decimals show it whole
  s.number(4, 2, 99);
  for (int row = 3; row <= 10; ++row) {
    if (row == 5) continue;
    if (row == 6) s.textFormula(1, row, "FORMULAS");
    else if (row == 9) s.number(1, row, 3.0);  // a number in a string column
    else if (row == 10) s.label(1, row, "^Mid");
    else s.label(1, row, "'  ab  ");
    if (row == 8) s.label(2, row, "'x");  // a label in a numeric column
    else if (row != 4) s.integer(2, row, int16_t(row));
    if (row == 7) s.formula(3, row, 1.5);
    else if (row == 9) s.formula(3, row, INFINITY);  // a value that is no number
    else if (row == 10) s.number(3, row, NAN);
    else s.number(3, row, row + 0.5);
  }
  s.integer(2, 12, 12);
  return s.finish();
}

TEST(LotusFile, RangeA1ToC11) {
  DataFixture f;
  f.write("sheet.wk1", tenCaseSheet());
  int asked = 0;
  ASSERT_TRUE(data::openDataFile(*f.st, f.dir + "sheet.wk1", answers({" A1..C11 "}, &asked)));
  EXPECT_EQ(asked, 1);
  const auto& d = f.st->data.dict;
  EXPECT_EQ(d.sourceFormat, core::SourceFormat::LotusCells);
  ASSERT_EQ(d.recordWidth, 3);
  EXPECT_EQ(d.variableCount, 3);
  EXPECT_EQ(d.caseCount, 10);
  const struct {
    const char* name;
    uint8_t type, decimals;
  } expected[] = {{"FIRST_NAME", 1, 0}, {"VAR2", 5, 0}, {"SCORE", 5, 3}};
  for (int v = 1; v <= 3; ++v) {
    EXPECT_EQ(d.variables[v].name, expected[v - 1].name);
    EXPECT_EQ(d.variables[v].type, expected[v - 1].type) << v;
    EXPECT_EQ(d.variables[v].decimals, expected[v - 1].decimals) << v;
    EXPECT_EQ(d.variables[v].width, 8);
    EXPECT_EQ(d.variables[v].missingValue, M);
    EXPECT_EQ(d.browseOrder[v], v);
  }
  EXPECT_EQ(f.report(),
            "This is a LOTUS file\r\n"
            "The sheet.wk1 file contains\r\n"
            "        10 cases, each consisting of\r\n"
            "         3 variables (including system variables)\r\n"
            "----------\r\n");

  auto rows = f.cases();
  ASSERT_EQ(rows.size(), 10u);
  auto text = [&](int row) { return slotText(rows[size_t(row - 2)][0]); };
  auto value = [&](int row, int v) { return rows[size_t(row - 2)][size_t(v - 1)]; };
  EXPECT_EQ(text(2), "   HELLO");  // the apostrophe dropped
  EXPECT_EQ(text(3), "      ab");  // first 7 characters, trimmed, right-justified
  EXPECT_EQ(text(6), " FORMULA");  // a formula's text result
  EXPECT_EQ(text(10), "     Mid");  // any alignment prefix is dropped
  EXPECT_EQ(value(9, 1), M);         // a number in a string column
  EXPECT_EQ(value(2, 2), 5);
  EXPECT_EQ(value(4, 2), M);  // no cell
  EXPECT_EQ(value(8, 2), M);  // a label in a numeric column
  EXPECT_EQ(value(3, 3), 3.5);
  EXPECT_EQ(value(7, 3), 1.5);  // a formula's number
  EXPECT_EQ(value(9, 3), M);    // values that are no finite number are missing
  EXPECT_EQ(value(10, 3), M);
  for (int row : {5, 11})
    for (int v = 1; v <= 3; ++v) EXPECT_EQ(value(row, v), M) << row;  // rows without cells
  EXPECT_FALSE(f.st->abortFlag);

  // Blocks of 8 rows: the cell that ends a block is read again by the next.
  data::rewindCases(*f.st);
  data::readCaseBlock(*f.st);
  EXPECT_EQ(f.st->data.block.rowsFilled, 8);
  data::readCaseBlock(*f.st);
  EXPECT_EQ(f.st->data.block.rowsFilled, 2);
  EXPECT_EQ(f.st->data.block.slot(1, 2), 10);
}

// The range texts, on a sheet of 600 columns and 100 rows with a named range.
TEST(LotusFile, RangeTexts) {
  LotusSheet s;
  s.extent(1, 1, 600, 100);
  s.namedRange("SCORES", 2, 3, 4, 20);
  s.namedRange("UPSIDE", 4, 3, 2, 20);
  s.namedRange("Symph", 1, 2, 3, 4, true);
  s.label(1, 1, "'A");
  std::string bytes = s.finish();
  std::string enters;
  // One for each refusal; the window of the twelfth, the empty text, is kept.
  for (int i = 0; i < 20; ++i) enters += i == 11 ? "<Snap><Enter>" : "<Enter>";
  DataFixture f(enters);
  std::string path = f.write("sheet.wk1", bytes);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  data::LotusReader in;
  in.file = file;
  in.size = int64_t(bytes.size());
  const int64_t namesFrom = 6 + 12;  // after the beginning and the extent
  core::LotusRange extent{1, 600, 1, 100};
  const struct {
    const char* text;
    bool usable;
    core::LotusRange range;  // first column, last column, first row, last row
  } cases[] = {
      {"A1..C11", true, {1, 3, 1, 11}},
      {"  AA2..AB9 ", true, {27, 28, 2, 9}},
      {"A 1..B 2", true, {1, 2, 1, 2}},
      {"B5..C500", true, {2, 3, 5, 100}},  // the last row stays within the extent
      {"ALL", false, {}},  // the whole sheet is 600 columns wide
      {"SCORES", true, {2, 4, 3, 20}},
      {"SYMPH", true, {1, 3, 2, 4}},  // a Symphony name, stored in small letters
      {"A1..SF2", true, {1, 500, 1, 2}},  // 500 columns
      {"A1..SG2", false, {}},             // 501
      {"A1..CX", false, {}},              // no row
      {"A1..C1X", false, {}},             // a row that is no number
      {"C1..A5", false, {}},
      {"A9..C5", false, {}},
      {"A0..C5", false, {}},
      {"ABC1..C5", false, {}},
      {"UPSIDE", false, {}},
      {"NOSUCH", false, {}},
      {"A1:C5", false, {}},
      {"  ", false, {}},
  };
  for (const auto& c : cases) {
    core::LotusRange r{-1, -1, -1, -1};
    bool usable = data::validateLotusRange(*f.st, in, namesFrom, extent, c.text, r);
    EXPECT_EQ(usable, c.usable) << c.text;
    if (c.usable) {
      EXPECT_EQ((std::vector<int>{r.firstColumn, r.lastColumn, r.firstRow, r.lastRow}),
                (std::vector<int>{c.range.firstColumn, c.range.lastColumn, c.range.firstRow,
                                  c.range.lastRow}))
          << c.text;
    }
  }
  std::fclose(file);
  // An empty range is answered with what a range looks like.
  EXPECT_NE(f.screens().find("A range: A1..C11, a range name, or ALL"), std::string::npos);
  EXPECT_EQ(data::lotusColumn("AA"), 27);
  EXPECT_EQ(data::lotusColumn("IV"), 256);
}

// An unusable range shows "Invalid Range" and asks again; Escape at the
// prompt or in the error window opens nothing.
TEST(LotusFile, PromptUntilUsableOrEscape) {
  {
    DataFixture f("<Snap><Enter>");
    f.write("sheet.wk1", tenCaseSheet());
    int asked = 0;
    ASSERT_TRUE(
        data::openDataFile(*f.st, f.dir + "sheet.wk1", answers({"A1..", "A1..C3"}, &asked)));
    EXPECT_EQ(asked, 2);
    EXPECT_NE(f.screens().find("Invalid Range"), std::string::npos);
    EXPECT_EQ(f.st->data.dict.caseCount, 2);
  }
  {
    DataFixture f("<Esc>");
    f.write("sheet.wk1", tenCaseSheet());
    int asked = 0;
    EXPECT_FALSE(
        data::openDataFile(*f.st, f.dir + "sheet.wk1", answers({"ZZZ", "A1..C3"}, &asked)));
    EXPECT_EQ(asked, 1);
  }
  // Escape at the prompt keeps the data set that was open.
  data_testing::expectRefusedKeepingPrevious("sheet.wk1", tenCaseSheet(), "RANGE",
                                             [](core::ProgramState& st, std::string&) {
                                               report::showErrorWindow(st, "RANGE");
                                               return false;
                                             });
}

// A worksheet of more rows than one block reads every case once.
TEST(LotusFile, ManyRows) {
  LotusSheet s;
  s.extent(1, 1, 2, 2001);
  s.label(1, 1, "'N");
  s.label(2, 1, "'HALF");
  for (int row = 2; row <= 2001; ++row) {
    s.integer(1, row, int16_t(row - 1));
    s.number(2, row, (row - 1) / 2.0);
  }
  DataFixture f;
  f.write("many.wks", s.finish());
  ASSERT_TRUE(data::openDataFile(*f.st, f.dir + "many.wks", answers({"ALL"})));
  auto rows = f.cases();
  ASSERT_EQ(rows.size(), 2000u);
  for (int k = 1; k <= 2000; ++k)
    ASSERT_EQ(rows[size_t(k - 1)], (std::vector<double>{double(k), k / 2.0})) << k;
}

// The worksheet written from the published layout, opened by its NAME
// record: names and values without their label prefixes, as ssconvert
// shows them.
TEST(LotusFile, NamedRangeAndLabelPrefixesOfAnIndependentSheet) {
  DataFixture f;
  f.write("fixture.wk1", wk1_fixture::sheet());
  ASSERT_TRUE(data::openDataFile(*f.st, f.dir + "fixture.wk1", answers({"data"})));
  const auto& d = f.st->data.dict;
  ASSERT_EQ(d.recordWidth, 3);
  EXPECT_EQ(d.variables[1].name, "ALPHA");
  EXPECT_EQ(d.variables[2].name, "BETA");
  EXPECT_EQ(d.variables[3].name, "GAMMA");
  auto rows = f.cases();
  ASSERT_EQ(rows.size(), 4u);
  const double b[] = {1.5, 2.5, -4, M}, c[] = {10, 20, 30, 40};
  for (size_t r = 0; r < 4; ++r) {
    EXPECT_EQ(slotText(rows[r][0]), "     red") << r;  // one group, whatever the prefix
    EXPECT_EQ(rows[r][1], b[r]) << r;
    EXPECT_EQ(rows[r][2], c[r]) << r;
  }
  DataFixture part;
  part.write("fixture.wk1", wk1_fixture::sheet());
  ASSERT_TRUE(data::openDataFile(*part.st, part.dir + "fixture.wk1", answers({"PART"})));
  EXPECT_EQ(part.st->data.dict.variables[1].name, "BETA");
  EXPECT_EQ(part.cases(), (std::vector<std::vector<double>>{{1.5, 10}, {2.5, 20}}));
}

// Cells are placed by their row and column: a sheet stored column by column
// (and its name row last) reads as the same data set as one stored by rows,
// across more rows than one block.
TEST(LotusFile, CellsInAnyOrder) {
  auto sheet = [](bool byColumns) {
    LotusSheet s;
    s.extent(1, 1, 4, 21);
    auto cell = [&](int column, int row) {
      if (column == 2) s.label(column, row, "'L" + std::to_string(row));
      else s.number(column, row, column * 100 + row);
    };
    if (byColumns) {
      for (int column = 1; column <= 4; ++column)
        for (int row = 2; row <= 21; ++row) cell(column, row);
      for (int column = 4; column >= 1; --column) s.label(column, 1, "'V" + std::to_string(column));
    } else {
      for (int column = 1; column <= 4; ++column) s.label(column, 1, "'V" + std::to_string(column));
      for (int row = 2; row <= 21; ++row)
        for (int column = 1; column <= 4; ++column) cell(column, row);
    }
    return s.finish();
  };
  DataFixture rows, columns;
  rows.write("rows.wk1", sheet(false));
  columns.write("columns.wk1", sheet(true));
  ASSERT_TRUE(data::openDataFile(*rows.st, rows.dir + "rows.wk1", answers({"ALL"})));
  ASSERT_TRUE(data::openDataFile(*columns.st, columns.dir + "columns.wk1", answers({"ALL"})));
  const auto& d = columns.st->data.dict;
  ASSERT_EQ(d.recordWidth, 4);
  EXPECT_EQ(d.variables[2].type, core::TypeString);
  EXPECT_EQ(d.variables[4].name, "V4");
  EXPECT_EQ(d.caseCount, 20);
  auto expected = rows.cases();
  ASSERT_EQ(expected.size(), 20u);
  EXPECT_EQ(expected[19][3], 421);
  EXPECT_EQ(slotText(expected[19][1]), "     L21");
  EXPECT_EQ(columns.cases(), expected);
}

TEST(LotusFile, MalformedSheetsAreRefused) {
  const std::string good = tenCaseSheet();
  std::string longRecord = good;
  longRecord[6 + 12 + 2] = char(0xFF);  // the first cell's length runs past the end
  std::string noCells;
  {
    LotusSheet s;
    s.extent(1, 1, 3, 11);
    s.label(1, 5, "'LATE");
    noCells = s.finish();
  }
  const struct {
    const char* name;
    std::string content;
    const char* message;
  } cases[] = {
      {"cut.wk1", good.substr(0, good.size() - 3), "Invalid format - Not a valid data file"},
      {"long.wk1", longRecord, "Invalid format - Not a valid data file"},
      {"nobof.wk1", good.substr(6), "Invalid format - Not a valid data file"},
      {"empty.wk1", "", "Invalid format - Not a valid data file"},
      {"nocells.wk1", noCells, "Unable to read fields definition"},
  };
  for (const auto& c : cases)
    data_testing::expectRefusedKeepingPrevious(c.name, c.content, c.message,
                                               answers({"A1..C11"}));
}

}  // namespace
