// The header line of a text data file: columns beyond the ones taken are
// reported, names cut short are made unique, and a header of names separated
// by semicolons makes a file of decimal commas. Expected values are worked out
// by hand from the fixture texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/text_split.h"
#include "data_fixture.h"

namespace {

using data_testing::DataFixture;
constexpr double M = core::systemMissing;

// "V1,V2,...,Vn" and a case line "1,2,...,n".
std::string columns(int n, char sep) {
  std::string header, values;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) header += sep, values += sep;
    header += "V" + std::to_string(i);
    values += std::to_string(i);
  }
  return header + "\n" + values + "\n";
}

TEST(TextHeader, ColumnsBeyondTheLastTakenAreCounted) {
  const struct {
    int columns;
    char sep;
    const char* line;  // the report line after the translation line, "" for none
  } cases[] = {
      {data::maxTextFields, ',', ""},
      {data::maxTextFields + 1, ',', "     1 columns left out (35 variables at most)"},
      {40, ',', "     5 columns left out (35 variables at most)"},
      {40, '\t', "     5 columns left out (35 variables at most)"},
      {40, ' ', "     5 columns left out (35 variables at most)"},
      {40, ';', "     5 columns left out (35 variables at most)"},
  };
  for (const auto& c : cases) {
    DataFixture f;
    f.write("wide.csv", columns(c.columns, c.sep));
    ASSERT_TRUE(f.open("wide.csv")) << c.columns;
    EXPECT_EQ(f.st->data.dict.recordWidth, data::maxTextFields);
    const std::string report = f.report();
    const size_t second = report.find("\r\n") + 2;
    const std::string next = report.substr(second, report.find("\r\n", second) - second);
    EXPECT_EQ(next, c.line) << c.columns << " columns, separator " << int(c.sep);
  }
}

TEST(TextHeader, SpacesAndEmptyFieldsCountAsTheSplitterTakesThem) {
  // 34 names, then a comma and a space (two separators: an empty field between),
  // then a trailing space: 37 fields.
  std::string header;
  for (int i = 1; i <= 34; ++i) header += "N" + std::to_string(i) + ",";
  header.pop_back();
  DataFixture f;
  f.write("spaced.csv", "  " + header + ", LAST \n1\n");
  ASSERT_TRUE(f.open("spaced.csv"));
  EXPECT_NE(f.report().find("     2 columns left out"), std::string::npos) << f.report();
}

TEST(TextHeader, CutNamesAreMadeUniqueAndListed) {
  DataFixture f;
  // INCOME_2 also stands as a name of its own, so neither cut name may take it.
  f.write("income.csv",
          "INCOME_2020,INCOME_2021,INCOME_2,REGION,INCOME_2022,INCOME~1\n1,2,3,4,5,6\n");
  ASSERT_TRUE(f.open("income.csv"));
  std::vector<std::string> names;
  for (int v = 1; v <= f.st->data.dict.recordWidth; ++v)
    names.push_back(f.st->data.dict.variables[v].name);
  EXPECT_EQ(names, (std::vector<std::string>{"INCOME~2", "INCOME~3", "INCOME_2", "REGION",
                                             "INCOME~4", "INCOME~1"}));
  const std::string expected =
      "The income.csv file has been translated to a temporary system file\r\n"
      "   INCOME_2020 is named INCOME~2\r\n"
      "   INCOME_2021 is named INCOME~3\r\n"
      "   INCOME_2022 is named INCOME~4\r\n"
      "\r\n"
      "The income.csv file contains";
  EXPECT_EQ(f.report().substr(0, expected.size()), expected);
  EXPECT_EQ(f.cases(), (std::vector<std::vector<double>>{{1, 2, 3, 4, 5, 6}}));
}

TEST(TextHeader, NinthAndTenthRenamingOfOneName) {
  // Eleven names cut to LONGNAME: the first keeps it, then ~1 .. ~9, then a
  // two-digit number with one character less of the name.
  std::string header, line;
  for (int i = 1; i <= 11; ++i) {
    header += (i > 1 ? "," : "") + std::string("LONGNAME") + char('A' + i - 1);
    line += (i > 1 ? "," : "") + std::to_string(i);
  }
  DataFixture f;
  f.write("long.csv", header + "\n" + line + "\n");
  ASSERT_TRUE(f.open("long.csv"));
  const auto& v = f.st->data.dict.variables;
  EXPECT_EQ(v[1].name, "LONGNAME");
  EXPECT_EQ(v[2].name, "LONGNA~1");
  EXPECT_EQ(v[10].name, "LONGNA~9");
  EXPECT_EQ(v[11].name, "LONGN~10");
  // Names that were not cut are never renamed, even when equal.
  DataFixture g;
  g.write("same.csv", "A,A\n1,2\n");
  ASSERT_TRUE(g.open("same.csv"));
  EXPECT_EQ(g.st->data.dict.variables[2].name, "A");
  EXPECT_EQ(g.report().find("is named"), std::string::npos);
}

TEST(TextHeader, SemicolonHeaderReadsDecimalCommas) {
  DataFixture f;
  f.write("europe.csv",
          "* GDP by country\n"
          "country;\"gdp\";rate\n"
          "1;2,5;3\n"
          "2;;0,125\n"        // an empty field is illegal, as between two commas
          "3;1.000,5;7\n");   // a thousands point leaves no number
  ASSERT_TRUE(f.open("europe.csv"));
  const auto& d = f.st->data.dict;
  ASSERT_EQ(d.recordWidth, 3);
  EXPECT_EQ(d.variables[1].name, "COUNTRY");
  EXPECT_EQ(d.variables[2].name, "GDP");
  EXPECT_EQ(d.variables[3].name, "RATE");
  // "1.000,5" reads as "1.000.5": no number, yet its 5 places after the first
  // point count, as they do for any field
  EXPECT_EQ(d.variables[2].decimals, 5);
  EXPECT_EQ(d.variables[3].decimals, 3);
  EXPECT_EQ(f.cases(),
            (std::vector<std::vector<double>>{{1, 2.5, 3}, {2, M, 0.125}, {3, M, 7}}));
  EXPECT_NE(f.report().find("     2 illegal values"), std::string::npos) << f.report();
}

TEST(TextHeader, SemicolonsBesideCommaOrTabAreCharactersOfNames) {
  for (const char* header : {"A;B,C\n1,2\n", "A;B\tC\n1\t2\n"}) {
    DataFixture f;
    f.write("mixed.csv", header);
    ASSERT_TRUE(f.open("mixed.csv")) << header;
    const auto& d = f.st->data.dict;
    ASSERT_EQ(d.recordWidth, 2) << header;
    EXPECT_EQ(d.variables[1].name, "A;B");
    EXPECT_EQ(f.cases(), (std::vector<std::vector<double>>{{1, 2}}));
  }
}

}  // namespace
