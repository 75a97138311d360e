// The resampling simulation run in process as the menu runs it: the report's
// parts, its limits, repeatability by seed, and statistical sanity with fixed
// seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../support/procedure_run.h"

namespace {

using testing_support::ProcedureRequest;
using testing_support::runProcedure;

// 40 cases of two unrelated measures X and Y and a group code G (1 or 2).
std::vector<double> xs() {
  std::vector<double> v;
  for (int i = 1; i <= 40; ++i) v.push_back((i * 37 % 101) / 10.0);
  return v;
}
std::vector<double> ys() {
  std::vector<double> v;
  for (int i = 1; i <= 40; ++i) v.push_back((i * 53 % 97) / 10.0);
  return v;
}
std::string dataText() {
  std::ostringstream s;
  s << "X,Y,G\n";
  const auto x = xs(), y = ys();
  for (size_t i = 0; i < x.size(); ++i) s << x[i] << "," << y[i] << "," << (i % 2 + 1) << "\n";
  return s.str();
}

std::string run(int command, std::vector<std::string> options, const std::string& keys = "<F10>") {
  ProcedureRequest r;
  r.dataText = dataText();
  r.marks = command == 601 ? std::vector<std::pair<std::string, char>>{{"X", 'x'}}
                           : std::vector<std::pair<std::string, char>>{{"X", 'x'}, {"Y", 'y'}};
  r.commands = {command};
  r.keys = keys;
  r.optionLines = std::move(options);
  const auto out = runProcedure(r);
  EXPECT_EQ(out.error, "");
  return out.report;
}

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

// The number after `label` on the report.
double numberAfter(const std::string& report, const std::string& label) {
  const size_t p = report.find(label);
  EXPECT_NE(p, std::string::npos) << label;
  return p == std::string::npos ? NAN : std::stod(report.substr(p + label.size()));
}

double mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return s / double(v.size());
}
double sd(const std::vector<double>& v) {
  const double m = mean(v);
  double s = 0;
  for (double x : v) s += (x - m) * (x - m);
  return std::sqrt(s / double(v.size() - 1));
}

TEST(Simulation, HeadingAndTheSameSeedGiveTheSameReport) {
  const std::vector<std::string> o = {"simEstimator = 2", "simSamplings = 200", "simSeed = 777"};
  const std::string a = run(602, o), b = run(602, o);
  EXPECT_EQ(a, b);
  EXPECT_NE(a.find("BOOTSTRAP SIMULATION:  Y With  X"), std::string::npos) << a;
  EXPECT_NE(a.find("\r\n  Using 200 subsampling with 40 observations  (Seed = 777)\r\n"),
            std::string::npos) << a;
  EXPECT_NE(a.find("\r\n  Kendall's Tau-b = "), std::string::npos) << a;
  EXPECT_NE(run(602, {"simEstimator = 2", "simSamplings = 200", "simSeed = 778"}), a);
  // Sample size given: larger than the data is taken as given.
  const std::string c = run(602, {"simEstimator = 2", "simSamplings = 100", "simSeed = 5",
                                  "simSampleSize = 60"});
  EXPECT_NE(c.find("Using 100 subsampling with 60 observations  (Seed = 5)"), std::string::npos) << c;
}

TEST(Simulation, ClockSeedIsPrinted) {
  const std::string a = run(601, {"simSamplings = 100", "simSeed = 0"});
  std::smatch m;
  ASSERT_TRUE(std::regex_search(a, m, std::regex(R"(\(Seed = (-?\d+)\))"))) << a;
  EXPECT_NE(m[1].str(), "0");
}

// The bootstrap standard error of the mean approaches s / sqrt(n).
TEST(Simulation, BootstrapStandardErrorOfTheMean) {
  const std::string a = run(601, {"simUnivariateEstimator = 21", "simSamplings = 2000",
                                  "simSeed = 99", "simDescriptive = Yes", "simConfidence = Yes"});
  const double se = sd(xs()) / std::sqrt(40.0);
  EXPECT_NEAR(numberAfter(a, "Std Dev"), se, 0.05 * se) << a;
  // The percentile interval of the mean covers the sample mean.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(a, m, std::regex(R"(95\.0%    \[\s*(-?[\d.]+),\s*(-?[\d.]+)\])"))) << a;
  EXPECT_LT(std::stod(m[1]), mean(xs()));
  EXPECT_GT(std::stod(m[2]), mean(xs()));
  EXPECT_NE(a.find("UNIVARIATE SIMULATION: X "), std::string::npos);
  EXPECT_NE(a.find("Bias Corrected"), std::string::npos);
}

// Random pairing destroys the association: Pearson's r rejects at 5 % about
// 5 % of the time.
TEST(Simulation, TypeIErrorOfPearsonUnderRandomPairing) {
  const std::string a = run(603, {"simEstimator = 9", "simSamplings = 2000", "simSeed = 2024",
                                  "simRejectionRate = Yes", "simAlpha = blank"});
  EXPECT_NE(a.find(" SUBSAMPLING TYPE I ERROR ESTIMATE"), std::string::npos) << a;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(a, m, std::regex("at \xE0 =\\.0500\\s+([\\d.]+)%\\s+([\\d.]+)%"))) << a;
  for (int i : {1, 2}) {
    EXPECT_GE(std::stod(m[i]), 3.0) << a;
    EXPECT_LE(std::stod(m[i]), 7.0) << a;
  }
  EXPECT_EQ(countOf(a, "at \xE0 ="), 3);  // a blank alpha adds no row
}

TEST(Simulation, ConfidenceLevelLines) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> present, absent;
  } cases[] = {
      // B = 100 at 99 %: Trunc(100 * 0.005) = 0, no line.
      {{"simSamplings = 100"}, {"    90.0%", "    95.0%"}, {"    99.0%"}},
      {{"simSamplings = 200"}, {"    99.0%"}, {}},
      {{"simSamplings = 200", "simConfidenceLevel = 80"}, {"    80.0%", "    90.0%"}, {}},
      {{"simSamplings = 200", "simConfidenceLevel = 95"}, {"    95.0%"}, {"    80.0%"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> o = {"simUnivariateEstimator = 21", "simSeed = 3", "simConfidence = Yes"};
    o.insert(o.end(), c.options.begin(), c.options.end());
    const std::string a = run(601, o);
    for (const auto& p : c.present) EXPECT_EQ(countOf(a, p), 1) << p << "\n" << a;
    for (const auto& p : c.absent) EXPECT_EQ(countOf(a, p), 0) << p << "\n" << a;
  }
  // The extra level stands before 90.
  const std::string a = run(601, {"simSeed = 3", "simSamplings = 200", "simConfidenceLevel = 80"});
  EXPECT_LT(a.find("    80.0%"), a.find("    90.0%"));
}

// The median (outside the always-corrected set) is corrected when each sample is
// as large as the data, and not when the sample size differs.
TEST(Simulation, BiasCorrectionOfOtherCodesComparesSampleSizeWithCases) {
  const std::vector<std::string> o = {"simUnivariateEstimator = 25", "simSamplings = 200",
                                      "simSeed = 11", "simConfidence = Yes"};
  const std::string same = run(601, o);
  EXPECT_EQ(countOf(same, "Bias Corrected"), 1) << same;
  // Both intervals on the 90, 95 and 99 % lines (seed 11 leaves every
  // corrected share above 1/B).
  EXPECT_EQ(countOf(same, "]       ["), 3) << same;
  std::vector<std::string> smaller = o;
  smaller.push_back("simSampleSize = 20");
  const std::string other = run(601, smaller);
  EXPECT_EQ(countOf(other, "Bias Corrected"), 0) << other;
  EXPECT_EQ(countOf(other, "]       ["), 0) << other;
}

TEST(Simulation, RejectionTableColumns) {
  // Median test under random pairing: one column, no division by 2.
  const std::string m = run(603, {"simEstimator = 20", "simSamplings = 100", "simSeed = 8",
                                  "simRejectionRate = Yes", "simAlpha = 0.2",
                                  "medianGroup1 = 1", "medianGroup2 = 10", "medianExtended = Yes"},
                      "<F10><F10>");  // the median test's own fields follow
  EXPECT_NE(m.find("\r\n" + std::string(25, ' ') + "2 tails\r\n"), std::string::npos) << m;
  EXPECT_EQ(countOf(m, "1 tail"), 0);
  EXPECT_EQ(countOf(m, "at \xE0 ="), 4);  // alpha 0.20 adds a fourth row
  EXPECT_TRUE(std::regex_search(m, std::regex("at \xE0 =\\.2000\\s+[\\d.]+%\r\n")));
  // Tau-b under the bootstrap: two columns and the power title.
  const std::string t = run(602, {"simEstimator = 2", "simSamplings = 100", "simSeed = 8",
                                  "simRejectionRate = Yes"});
  EXPECT_NE(t.find(" BOOTSTRAP POWER ESTIMATE"), std::string::npos) << t;
  EXPECT_NE(t.find(std::string(26, ' ') + "1 tail    2 tails"), std::string::npos) << t;
  EXPECT_EQ(countOf(t, "at \xE0 ="), 4);  // the shipped alpha 0.05
  // Estimators without a test have no table.
  const std::string s = run(602, {"simEstimator = 10", "simSamplings = 100", "simSeed = 8",
                                  "simRejectionRate = Yes"});
  EXPECT_EQ(countOf(s, "at \xE0 ="), 0) << s;
}

TEST(Simulation, UndefinedObservedEstimate) {
  ProcedureRequest r;
  r.dataText = "X,Y\n1,5\n2,5\n3,5\n";
  r.marks = {{"X", 'x'}, {"Y", 'y'}};
  r.commands = {602};
  r.keys = "<F10>";
  r.optionLines = {"simEstimator = 9", "simSamplings = 100", "simSeed = 1"};
  const std::string a = runProcedure(r).report;
  EXPECT_EQ(countOf(a, "*** non valid estimator ***"), 1) << a;
  EXPECT_EQ(countOf(a, "Using"), 0) << a;
}

}  // namespace
