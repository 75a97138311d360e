// Whatever the data hold, no report prints "nan" or "inf": a result that
// overflows or is undefined prints as the undefined results of the procedures
// do. The data go straight into system rows, as a reader of another format
// could deliver them (a text file cannot: its values beyond the 6-byte real
// range are illegal). A procedure joins the check by adding a row to
// kProcedures.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <regex>

#include "../support/analysis_fixture.h"
#include "data/system_file.h"
#include "procedures/descriptives.h"

namespace {

constexpr double M = core::systemMissing;
const double kInf = HUGE_VAL;
const double kNaN = std::nan("");

// A procedure over the variables A and B, both marked (A as x, B as y).
struct Procedure {
  const char* name;
  void (*run)(core::ProgramState&);
};
const Procedure kProcedures[] = {
    {"Descriptives", procedures::runDescriptives},
};

// The values of A and B, case by case.
struct DataCase {
  const char* name;
  std::vector<std::pair<double, double>> cases;
};
const DataCase kData[] = {
    {"sums that overflow", {{1e308, 1e308}, {1e308, -1e308}, {-1e308, 1e308}}},
    {"largest doubles", {{DBL_MAX, -DBL_MAX}, {-DBL_MAX, DBL_MAX}}},
    {"6-byte real limits", {{0x1.fffffffffep126, 1e38}, {-0x1.fffffffffep126, -1e38}}},
    {"infinities", {{kInf, 1}, {2, -kInf}, {3, 4}}},
    {"not a number", {{kNaN, 1}, {2, kNaN}}},
    {"one case", {{5, -5}}},
    {"all missing", {{M, M}, {M, M}}},
    {"no variation", {{3, 0}, {3, 0}, {3, 0}}},
    {"smallest magnitudes", {{DBL_TRUE_MIN, -DBL_TRUE_MIN}, {-DBL_TRUE_MIN, 0}}},
};

// "nan" or "inf" standing as a word of its own, in any case.
bool printsNonNumber(const std::string& report) {
  static const std::regex word("(^|[^a-z])(nan|inf)([^a-z]|$)", std::regex::icase);
  return std::regex_search(report, word);
}

TEST(UndefinedResults, TheCheckFindsWhatItLooksFor) {
  for (const char* text : {"  nan", "-nan\r\n", "   inf", "x -INF", " NaN ", "\tinf."})
    EXPECT_TRUE(printsNonNumber(text)) << text;
  for (const char* text : {"Minimum", "INFORMATION", "  1.00E+38", "Variance", "finance"})
    EXPECT_FALSE(printsNonNumber(text)) << text;
}

TEST(UndefinedResults, NoReportPrintsNanOrInf) {
  for (const Procedure& p : kProcedures) {
    for (const DataCase& d : kData) {
      testing_support::AnalysisFixture fx({"A", "B"});
      core::ProgramState& st = *fx.st;
      st.options.extendedAscii = 1;
      std::string path = data_testing::makeTempDir() + "/rows.tmp";
      {
        std::ofstream out(path, std::ios::binary);
        for (auto [a, b] : d.cases) {
          out.write(reinterpret_cast<const char*>(&a), 8);
          out.write(reinterpret_cast<const char*>(&b), 8);
        }
      }
      auto& dict = st.data.dict;
      dict.sourceFormat = core::SourceFormat::SystemRows;
      dict.caseCount = int32_t(d.cases.size());
      dict.variables[1].mark = 'x';
      dict.variables[2].mark = 'y';
      data::buildVarLists(st);
      ASSERT_TRUE(data::openSystemRowSource(st, path));
      p.run(st);
      const std::string report = fx.report();
      EXPECT_FALSE(printsNonNumber(report)) << p.name << ", " << d.name << ":\n" << report;
      // The procedure did report on both variables.
      EXPECT_NE(report.find("\r\nA "), std::string::npos) << p.name << ", " << d.name;
      EXPECT_NE(report.find("\r\nB "), std::string::npos) << p.name << ", " << d.name;
      data::closeDataSource(st);
      std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    }
  }
}

// A text file holding -1E308 and 1E308 gives two illegal values, and ±1E38
// are kept and described with finite numbers. By hand (R's sd(c(1e38, -1e38))
// agrees: 1.414214e+38): mean 0, sd sqrt(2) * 1E38, minimum -1E38, maximum
// 1E38, in the floating form cut to the field widths 11, 11, 10 and 10.
TEST(UndefinedResults, TextFileWithValuesBeyondTheFormat) {
  data_testing::DataFixture f;
  f.write("huge.csv", "X,Y\n-1e308,1e38\n1e308,-1e38\n");
  ASSERT_TRUE(f.open("huge.csv"));
  core::ProgramState& st = *f.st;
  st.data.dict.variables[1].mark = 'x';
  st.data.dict.variables[2].mark = 'y';
  data::buildVarLists(st);
  procedures::runDescriptives(st);
  const std::string report = f.report();
  EXPECT_NE(report.find("     2 illegal values (recode as missing)\r\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("\r\nX                Variable is missing for every case"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\r\nY                 .00 1.4142E+38 -1.000E+38 1.000E+38      2  \r\n"),
            std::string::npos)
      << report;
  EXPECT_FALSE(printsNonNumber(report)) << report;
}

}  // namespace
