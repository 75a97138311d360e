// Today's statistics files translated into the temporary system file: the
// plant-growth samples of every format against their text twin, the
// dictionary they bring, and small files written in the test with the
// library's own writer for the rules on names, missing values, strings, the
// 6-byte range and the variable limit.
#include <readstat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <variant>

#include "data/readstat_reader.h"
#include "data/value_labels.h"
#include "data_fixture.h"
#include "numeric/real48.h"
#include "refusal_helper.h"

namespace {

using data_testing::DataFixture;
using data_testing::slotText;
constexpr double M = core::systemMissing;

std::string sample(const std::string& name) {
  return data_testing::readFile(std::string(ORDINEX_SOURCE_DIR) + "/resources/samples/" + name);
}

bool missingIn(const core::Dictionary& d, int v, double x) {
  return x == M || x == d.variables[v].missingValue;
}

// The samples were written from growth.txt by tools/make_readstat_samples.sh:
// PSPP 1.6 (.sav, .zsav), R 4.2 foreign::write.dta (.dta), and the readstat
// command (.por from that .sav; .xpt, .sas7bdat from that .dta). PSPP's
// DISPLAY DICTIONARY of growth.sav and growth.por shows the labels
// "Fertiliser", "Height after six weeks (cm)", "Leaves", formats F1.0, F6.1,
// F2.0 (F8.2 throughout the .por), HEIGHT missing 999 and FERT labelled
// 1 none, 2 organic, 3 mineral; R's read.spss gives the same missings and
// labels, and read.dta the same variable and value labels. Every case must be
// the text twin's, value for value, missing where it is missing; PSPP's
// DESCRIPTIVES of growth.sav and growth.por give the Descriptives of growth.txt
// (FERT 2.00 .83, HEIGHT 26 cases 23.46 3.95, LEAVES 7.78 1.58).
TEST(ReadStatFile, SamplesHoldTheTextTwinsCases) {
  DataFixture twin;
  twin.write("growth.txt", sample("growth.txt"));
  ASSERT_TRUE(twin.open("growth.txt"));
  const auto expected = twin.cases();
  ASSERT_EQ(expected.size(), 27u);

  const struct {
    const char* file;
    double heightMissing;  // the dictionary's missing value of HEIGHT
    bool variableLabels, valueLabels;
    uint8_t heightDecimals;
  } samples[] = {{"growth.sav", 999, true, true, 1},  {"growth.zsav", 999, true, true, 1},
                 {"growth.por", 999, true, true, 2},  {"growth.dta", M, true, true, 0},
                 {"growth.xpt", M, true, false, 0},   {"growth.sas7bdat", M, true, false, 0}};
  for (const auto& s : samples) {
    SCOPED_TRACE(s.file);
    DataFixture f;
    f.write(s.file, sample(s.file));
    ASSERT_TRUE(f.open(s.file)) << f.screens();
    const auto& d = f.st->data.dict;
    ASSERT_EQ(d.recordWidth, 3);
    EXPECT_EQ(d.caseCount, 27);
    EXPECT_EQ(f.st->openFileName, "ORDINEX.TMP");
    const char* names[] = {"FERT", "HEIGHT", "LEAVES"};
    const char* labels[] = {"Fertiliser", "Height after six weeks (cm)", "Leaves"};
    for (int v = 1; v <= 3; ++v) {
      EXPECT_EQ(d.variables[v].name, names[v - 1]);
      EXPECT_EQ(d.variables[v].type, core::TypeNumber);
      EXPECT_EQ(d.labels[v], s.variableLabels ? labels[v - 1] : "");
    }
    EXPECT_EQ(d.variables[2].missingValue, s.heightMissing);
    EXPECT_EQ(d.variables[2].decimals, s.heightDecimals);
    const auto ferts = data::loadValueLabels(*f.st, 1);
    if (s.valueLabels) {
      ASSERT_EQ(ferts.size(), 3u);
      EXPECT_EQ(data::valueLabelOf(ferts, 2), "organic");
      EXPECT_EQ(data::valueLabelOf(ferts, 3), "mineral");
    } else {
      EXPECT_TRUE(ferts.empty());
    }
    EXPECT_TRUE(data::loadValueLabels(*f.st, 2).empty());

    const auto got = f.cases();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t c = 0; c < got.size(); ++c)
      for (int v = 1; v <= 3; ++v) {
        const double x = got[c][size_t(v - 1)], want = expected[c][size_t(v - 1)];
        if (want == M) EXPECT_TRUE(missingIn(d, v, x)) << "case " << c + 1;
        else EXPECT_EQ(x, want) << "case " << c + 1 << " variable " << v;
      }
    EXPECT_EQ(f.report(),
              std::string("The ") + s.file +
                  " file has been translated to a temporary system file\r\n"
                  "\r\n"
                  "The " + s.file + " file contains\r\n"
                  "        27 cases, each consisting of\r\n"
                  "         3 variables (including system variables)\r\n"
                  "----------\r\n");
  }
}

// A cell of a file written by the test: a number, a text, a Stata extended
// missing value (its tag letter) or the system-missing value.
struct Tag {
  char letter;
};
struct Sysmis {};
using Cell = std::variant<double, std::string, Tag, Sysmis>;

struct Column {
  std::string name;
  bool text = false;
  std::string label = {};
  std::vector<double> missingValues = {};
  std::vector<std::pair<double, double>> missingRanges = {};
  std::vector<std::pair<double, std::string>> valueLabels = {};
};

ssize_t appendBytes(const void* bytes, size_t n, void* ctx) {
  static_cast<std::string*>(ctx)->append(static_cast<const char*>(bytes), n);
  return ssize_t(n);
}

// The bytes of a .sav or .dta file with these columns and rows.
std::string writeFile(data::ReadStatFormat format, const std::vector<Column>& columns,
                      const std::vector<std::vector<Cell>>& rows) {
  std::string bytes;
  readstat_writer_t* w = readstat_writer_init();
  readstat_set_data_writer(w, appendBytes);
  std::vector<readstat_variable_t*> vars;
  for (const Column& c : columns) {
    readstat_label_set_t* set = nullptr;
    if (!c.valueLabels.empty()) {
      set = readstat_add_label_set(w, READSTAT_TYPE_DOUBLE, (c.name + "_l").c_str());
      for (const auto& [value, label] : c.valueLabels)
        readstat_label_double_value(set, value, label.c_str());
    }
    auto* v = readstat_add_variable(w, c.name.c_str(),
                                    c.text ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE,
                                    c.text ? 20 : 0);
    if (!c.label.empty()) readstat_variable_set_label(v, c.label.c_str());
    if (set) readstat_variable_set_label_set(v, set);
    for (double m : c.missingValues) readstat_variable_add_missing_double_value(v, m);
    for (auto [lo, hi] : c.missingRanges) readstat_variable_add_missing_double_range(v, lo, hi);
    vars.push_back(v);
  }
  readstat_error_t e = format == data::ReadStatFormat::Sav
                           ? readstat_begin_writing_sav(w, &bytes, long(rows.size()))
                           : readstat_begin_writing_dta(w, &bytes, long(rows.size()));
  for (const auto& row : rows) {
    if (e == READSTAT_OK) e = readstat_begin_row(w);
    for (size_t i = 0; i < row.size() && e == READSTAT_OK; ++i) {
      if (auto* x = std::get_if<double>(&row[i])) e = readstat_insert_double_value(w, vars[i], *x);
      else if (auto* s = std::get_if<std::string>(&row[i]))
        e = readstat_insert_string_value(w, vars[i], s->c_str());
      else if (auto* t = std::get_if<Tag>(&row[i]))
        e = readstat_insert_tagged_missing_value(w, vars[i], t->letter);
      else e = readstat_insert_missing_value(w, vars[i]);
    }
    if (e == READSTAT_OK) e = readstat_end_row(w);
  }
  if (e == READSTAT_OK) e = readstat_end_writing(w);
  readstat_writer_free(w);
  if (e != READSTAT_OK) throw std::runtime_error(readstat_error_message(e));
  return bytes;
}

std::vector<Column> numbered(int n) {
  std::vector<Column> columns;
  for (int i = 1; i <= n; ++i) columns.push_back({"V" + std::to_string(i)});
  return columns;
}

TEST(ReadStatFile, FormatFromTheLastExtension) {
  using F = data::ReadStatFormat;
  const std::pair<const char*, F> cases[] = {
      {"survey.sav", F::Sav},         {"SURVEY.ZSAV", F::Sav},    {"old.Por", F::Por},
      {"panel.dta", F::Dta},          {"trial.sas7bdat", F::Sas7bdat},
      {"trial.XPT", F::Xport},        {"sales.data.sav", F::Sav}, {"survey.sav.bak", F::None},
      {"survey.dat", F::None},        {"sav", F::None}};
  for (const auto& [name, format] : cases) EXPECT_EQ(data::readStatFormatOf(name), format) << name;
  // Before the text rule, which would take "sales.data.sav" by its ".DAT".
  EXPECT_EQ(data::recogniseDataFile("", 0, "sales.data.sav"), data::DataFileKind::ReadStat);
  EXPECT_EQ(data::recogniseDataFile("", 0, "sales.sav.dat"), data::DataFileKind::Text);
}

TEST(ReadStatFile, ProgramNames) {
  const std::vector<std::string> originals = {
      "height", "HEIGHT",     "weight_in_kilo", "weight_in_kilos", "x-ray",   "2nd",
      "éclair", "abcdefgh",   "ABCDEFGH1",      "$ok",             "a.b",     ".lead",
      "weight_in_kilo"};
  const std::vector<std::string> expected = {
      "HEIGHT", "HEIGHT1",  "WEIGHT_I", "WEIGHT_1", "XRAY",  "V2ND",
      "CLAIR",  "ABCDEFGH", "ABCDEFG1", "$OK",      "A.B",   "V.LEAD",
      "WEIGHT_2"};
  EXPECT_EQ(data::programNames(originals), expected);
}

// A renamed variable keeps its name in its label, before its own label.
TEST(ReadStatFile, RenamedVariablesKeepTheirNamesInTheirLabels) {
  DataFixture f;
  f.write("names.dta", writeFile(data::ReadStatFormat::Dta,
                                 {{"income_2024", false, "Yearly income"},
                                  {"income_2025"},
                                  {"age", false, "Age in years"}},
                                 {{1.0, 2.0, 3.0}}));
  ASSERT_TRUE(f.open("names.dta")) << f.screens();
  const auto& d = f.st->data.dict;
  EXPECT_EQ(d.variables[1].name, "INCOME_2");
  EXPECT_EQ(d.labels[1], "income_2024: Yearly income");
  EXPECT_EQ(d.variables[2].name, "INCOME_1");
  EXPECT_EQ(d.labels[2], "income_2025");
  EXPECT_EQ(d.variables[3].name, "AGE");
  EXPECT_EQ(d.labels[3], "Age in years");
}

// SPSS user-missing values and ranges are missing, through the one missing
// value the dictionary keeps; Stata's extended missing values are missing.
TEST(ReadStatFile, UserAndExtendedMissingValues) {
  {
    DataFixture f;
    f.write("m.sav", writeFile(data::ReadStatFormat::Sav,
                               {{"DISCRETE", false, "", {8, 9}},
                                {"RANGED", false, "", {}, {{90, 99}}},
                                {"NONE"}},
                               {{8.0, 90.0, 8.0}, {9.0, 99.0, 9.0}, {7.0, 89.5, Sysmis{}},
                                {Sysmis{}, 99.5, 1.0}}));
    ASSERT_TRUE(f.open("m.sav")) << f.screens();
    const auto& d = f.st->data.dict;
    EXPECT_EQ(d.variables[1].missingValue, 8);
    EXPECT_EQ(d.variables[2].missingValue, 90);
    EXPECT_EQ(d.variables[3].missingValue, M);
    EXPECT_EQ(f.cases(), (std::vector<std::vector<double>>{
                             {8, 90, 8}, {8, 90, 9}, {7, 89.5, M}, {M, 99.5, 1}}));
  }
  {
    DataFixture f;
    f.write("m.dta", writeFile(data::ReadStatFormat::Dta, {{"X"}, {"Y"}},
                               {{Tag{'a'}, 1.0}, {2.0, Tag{'z'}}, {Sysmis{}, 3.0}}));
    ASSERT_TRUE(f.open("m.dta")) << f.screens();
    EXPECT_EQ(f.cases(), (std::vector<std::vector<double>>{{M, 1}, {2, M}, {M, 3}}));
  }
}

// Values held to the 6-byte range: up to its largest magnitude, not beyond;
// each one beyond is missing and counted in the report. A NaN in an SPSS file
// comes from the library as the system-missing value: missing, not counted.
TEST(ReadStatFile, ValuesBeyondTheSixByteRangeAreIllegal) {
  const double top = numeric::maxReal48;
  const double past = std::nextafter(top, 1e300);
  // The writer would store NaN as the system-missing value: a stand-in takes its place.
  const double standIn = 12345.678, nan = std::nan("");
  std::string bytes = writeFile(data::ReadStatFormat::Sav, {{"X"}, {"Y"}},
                                {{top, -top}, {past, -past}, {1e300, standIn}, {0.5, 1.0}});
  const size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&standIn), 8));
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 8, reinterpret_cast<const char*>(&nan), 8);
  DataFixture f;
  f.write("r.sav", bytes);
  ASSERT_TRUE(f.open("r.sav")) << f.screens();
  EXPECT_EQ(f.cases(),
            (std::vector<std::vector<double>>{{top, -top}, {M, M}, {M, M}, {0.5, 1.0}}));
  EXPECT_NE(f.report().find("\r\n     3 illegal values (recode as missing)\r\n"),
            std::string::npos)
      << f.report();
}

// Text is cut to the 8 characters of a slot (said once), in the console's
// characters; an empty or missing text is blanks; value labels of numbers kept.
TEST(ReadStatFile, StringsAndLabels) {
  DataFixture f;
  f.write("s.sav",
          writeFile(data::ReadStatFormat::Sav,
                    {{"CITY", true, "Städte"}, {"CODE", false, "", {}, {}, {{1, "Zürich"}, {2, "Bern"}}}},
                    {{std::string("Genève"), 1.0},
                     {std::string("Schaffhausen"), 2.0},
                     {std::string(""), 1.0},
                     {std::string("Bern"), 2.0}}));
  ASSERT_TRUE(f.open("s.sav")) << f.screens();
  const auto& d = f.st->data.dict;
  EXPECT_EQ(d.variables[1].type, core::TypeString);
  EXPECT_EQ(d.labels[1], "St\x84" "dte");
  const auto rows = f.cases();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(slotText(rows[0][0]), "Gen\x8Ave  ");
  EXPECT_EQ(slotText(rows[1][0]), "Schaffha");
  EXPECT_EQ(slotText(rows[2][0]), "        ");
  EXPECT_EQ(slotText(rows[3][0]), "Bern    ");
  const auto codes = data::loadValueLabels(*f.st, 2);
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(data::valueLabelOf(codes, 1), "Z\x81rich");
  EXPECT_EQ(data::valueLabelOf(codes, 2), "Bern");
  const std::string report = f.report();
  EXPECT_NE(report.find("\r\n   Strings longer than 8 characters cut to 8\r\n"), std::string::npos)
      << report;
  EXPECT_EQ(report.find("illegal"), std::string::npos);
}

TEST(ReadStatFile, FiveHundredVariablesAndNoMore) {
  std::vector<Cell> row(500, Cell{1.0});
  DataFixture f;
  f.write("wide.sav", writeFile(data::ReadStatFormat::Sav, numbered(500), {row, row}));
  ASSERT_TRUE(f.open("wide.sav")) << f.screens();
  EXPECT_EQ(f.st->data.dict.recordWidth, 500);
  EXPECT_EQ(f.st->data.dict.variables[500].name, "V500");
  EXPECT_EQ(f.cases().back().back(), 1.0);

  row.push_back(2.0);
  data_testing::expectRefusedKeepingPrevious(
      "wider.sav", writeFile(data::ReadStatFormat::Sav, numbered(501), {row}),
      "Too many variables in the file");
}

// Files the library cannot read: cut short, damaged or of another kind.
TEST(ReadStatFile, MalformedFilesRefusedKeepingThePreviousDataSet) {
  const std::string sav = sample("growth.sav"), dta = sample("growth.dta");
  std::string damaged = sav;
  damaged.replace(0, 4, "$XX2");
  const std::pair<const char*, std::string> files[] = {
      {"cut.sav", sav.substr(0, sav.size() / 2)},
      {"cut.dta", dta.substr(0, dta.size() - 100)},
      {"cut.sas7bdat", sample("growth.sas7bdat").substr(0, 5000)},
      {"damaged.sav", damaged},
      {"text.por", "not a portable file\n"},
      {"dbase.xpt", sample("growth.dbf")},
      {"empty.dta", ""}};
  for (const auto& [name, bytes] : files)
    data_testing::expectRefusedKeepingPrevious(name, bytes,
                                               "Invalid format - Not a valid data file");
}

// Damaged Stata files found by the fuzz target (the first byte of each input
// chose ".dta"): a label-set name filling its field with no end byte, read to
// the field's width only (the sanitizer build would catch a read past it),
// and a variable without a name, which the library gives as no text at all.
TEST(ReadStatFile, FuzzedFilesRefused) {
  for (const char* name : {"readstat-dta-label-set-name", "readstat-dta-empty-name"}) {
    const std::string input =
        data_testing::readFile(std::string(ORDINEX_SOURCE_DIR) + "/fuzz/regressions/" + name);
    ASSERT_FALSE(input.empty()) << name;
    data_testing::expectRefusedKeepingPrevious("fuzzed.dta", input.substr(1),
                                               "Invalid format - Not a valid data file");
  }
}

}  // namespace
