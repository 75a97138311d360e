// One range rule for every reader: a number beyond the 6-byte real range
// (and NaN or an infinity where a format can hold one) becomes missing and is
// counted in the summary, as the text reader counts it. PSPP 1.6 lists the
// SPSS/PC+ files of this table with every value as written (1.7E+038,
// 1.0E+039, NaN, +Infinity...), so the values reach the reader unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../../tools/sample_writers.h"
#include "data_fixture.h"
#include "numeric/real48.h"

namespace {

using data_testing::DataFixture;
constexpr double M = core::systemMissing;

enum class Kind { Number, NonFinite };

struct Case {
  double value;
  bool legal;
  Kind kind;
};

const double limit = numeric::maxReal48;
const double pastLimit = std::nextafter(limit, INFINITY);
const Case cases[] = {
    {limit, true, Kind::Number},       {pastLimit, false, Kind::Number},
    {-limit, true, Kind::Number},      {-pastLimit, false, Kind::Number},
    {1e39, false, Kind::Number},       {-2e38, false, Kind::Number},
    {1.7e38, true, Kind::Number},      {5, true, Kind::Number},
    {NAN, false, Kind::NonFinite},     {INFINITY, false, Kind::NonFinite},
    {-INFINITY, false, Kind::NonFinite},
};

std::string exact(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

enum class Format { Csv, Dbase, SpssCompressed, SpssPlain, Lotus };

// Text formats cannot state a non-finite number; a worksheet's non-finite
// cell is its "no number" (ERR, NA) and is missing without being illegal.
bool holds(Format f, Kind k) {
  return k == Kind::Number || f == Format::SpssCompressed || f == Format::SpssPlain ||
         f == Format::Lotus;
}
bool counts(Format f, Kind k) { return k == Kind::Number || f != Format::Lotus; }

std::string fileOf(Format format, const std::vector<double>& values) {
  switch (format) {
    case Format::Csv: {
      std::string s = "X\n";
      for (double x : values) s += exact(x) + "\n";
      return s;
    }
    case Format::Dbase: {
      std::vector<sample_files::DbaseField> fields = {{"X", 'N', 30, 0}};
      std::vector<std::string> records;
      for (double x : values) records.push_back(sample_files::dbaseRecord(fields, {exact(x)}));
      return sample_files::dbaseTable(3, fields, records);
    }
    case Format::SpssCompressed:
    case Format::SpssPlain: {
      std::vector<sample_files::SpssVariable> vars(1);
      vars[0].name = "X";
      std::vector<std::vector<double>> rows;
      for (double x : values) rows.push_back({x});
      return sample_files::spssSystemFile(vars, rows, format == Format::SpssCompressed);
    }
    case Format::Lotus: {
      sample_files::LotusSheet s;
      s.extent(1, 1, 1, int(values.size()) + 1);
      s.label(1, 1, "'X");
      for (size_t i = 0; i < values.size(); ++i) s.number(1, int(i) + 2, values[i]);
      return s.finish();
    }
  }
  return "";
}

TEST(RangeRule, EveryReaderRecodesAndCountsTheSameValues) {
  const struct {
    Format format;
    const char* name;
  } readers[] = {{Format::Csv, "values.csv"},
                 {Format::Dbase, "values.dbf"},
                 {Format::SpssCompressed, "packed.sys"},
                 {Format::SpssPlain, "plain.sys"},
                 {Format::Lotus, "values.wk1"}};
  for (const auto& reader : readers) {
    SCOPED_TRACE(reader.name);
    std::vector<double> values, expected;
    int illegal = 0;
    for (const auto& c : cases) {
      if (!holds(reader.format, c.kind)) continue;
      values.push_back(c.value);
      expected.push_back(c.legal ? c.value : M);
      if (!c.legal && counts(reader.format, c.kind)) ++illegal;
    }
    const bool spss =
        reader.format == Format::SpssCompressed || reader.format == Format::SpssPlain;
    if (spss) {
      // The file's own missing value is missing, not illegal.
      values.push_back(M);
      expected.push_back(M);
    }
    DataFixture f;
    f.write(reader.name, fileOf(reader.format, values));
    ASSERT_TRUE(data::openDataFile(*f.st, f.dir + reader.name,
                                   [](core::ProgramState&, std::string& t) {
                                     t = "ALL";
                                     return true;
                                   }));
    const std::string line = "     " + std::to_string(illegal) +
                             " illegal values (recode as missing)\r\n";
    EXPECT_NE(f.report().find(line), std::string::npos) << f.report();
    std::vector<double> got;
    for (const auto& row : f.cases()) got.push_back(row[0]);
    EXPECT_EQ(got, expected);
  }
}

// A translated text file leaves no number out of range, so its rows are not
// looked at again; an SPSS/PC+ file read as it lies, opened after one, still is.
TEST(RangeRule, AFileOpenedAfterATranslatedOneIsRecodedAsEver) {
  DataFixture f;
  const auto all = [](core::ProgramState&, std::string& t) {
    t = "ALL";
    return true;
  };
  f.write("values.csv", fileOf(Format::Csv, {1e39, 5}));
  ASSERT_TRUE(data::openDataFile(*f.st, f.dir + "values.csv", all));
  EXPECT_EQ(f.cases(), (std::vector<std::vector<double>>{{M}, {5}}));
  f.write("plain.sys", fileOf(Format::SpssPlain, {1e39, 5, -pastLimit}));
  ASSERT_TRUE(data::openDataFile(*f.st, f.dir + "plain.sys", all));
  EXPECT_EQ(f.cases(), (std::vector<std::vector<double>>{{M}, {5}, {M}}));
}

}  // namespace
