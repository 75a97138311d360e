// Adding a constant to the data moves the printed means and values by that
// constant and changes nothing else: no sum of squares, F, t, r, slope,
// standard error or probability. Every procedure command runs over the same
// cases twice, as typed and moved up by 1e6 and by 1e9, and the two reports are
// compared number by number; a number may differ only by a whole multiple of
// the shift (a mean, a value, a sum of n values). The data are multiples of
// 1/8, so that the shifted values are held exactly and any difference comes
// from the arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/procedure_run.h"
#include "app/command_table.h"

namespace {

// G groups the cases (codes 1, 2, 3); A and B are measured.
const std::vector<int> kGroup = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 1, 2};
const std::vector<double> kA = {2.5, 3.25, 1.75, 4, 5.5, 2, 3.75, 6.25, 4.5, 1.5, 5, 3, 2.125, 4.875};
const std::vector<double> kB = {3.125, 4.5, 2.25, 5.75, 6, 2.875, 4.25, 7.5,
                                5.25,  1.625, 6.5, 4, 3.375, 5.625};

std::string dataText(double shiftA, double shiftB) {
  std::ostringstream s;
  s.precision(17);
  s << "G,A,B\n";
  for (size_t i = 0; i < kA.size(); ++i)
    s << kGroup[i] << ',' << kA[i] + shiftA << ',' << kB[i] + shiftB << '\n';
  return s.str();
}

// One run of a command: the variables marked x and y, which of A and B move,
// and the options over the shipped ones.
struct CommandRun {
  int command;
  const char* x;
  const char* y;  // "" for a command over the X list only
  bool shiftA, shiftB;
  std::vector<std::string> options;
};

const std::vector<std::string> kSim = {"simSamplings = 100", "simSeed = 4321",
                                       "simConfidenceLevel = 90", "simPercentiles = Yes"};

std::vector<std::string> with(std::vector<std::string> base, std::vector<std::string> more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

const std::vector<CommandRun> kRuns = {
    {301, "A", "B", true, true, {}},
    {302, "A", "", true, false, {"freqPercentiles = Yes"}},
    {303, "G", "B", false, true, {"crosstabStatistics = Yes"}},
    {304, "G", "B", false, true, {}},
    {401, "G", "B", false, true, {"onewayRangeHigh = 3"}},
    {402, "G", "B", false, true, {}},
    {402, "A", "B", true, true, {"ttestIndependent = 0"}},
    {403, "A", "B", true, true, {"corrCrossProducts = Yes", "corrExactProb = Yes"}},
    {404, "A", "B", false, true, {"regrPlotResiduals = Yes"}},
    {501, "G", "B", false, true, {}},
    {502, "A", "B", true, true, {}},
    {503, "A", "B", true, true, {}},
    {504, "G", "B", false, true, {}},
    {505, "G", "B", false, true, {}},
    {506, "G", "B", false, true, {}},
    {507, "G", "B", false, true, {}},
    {508, "A", "B", true, true, {"nparMatrixEstimator = 9", "nparMatrixExactProb = Yes"}},
    {508, "A", "B", true, true, {"nparMatrixEstimator = 8", "nparMatrixExactProb = Yes"}},
    {601, "A", "", true, false, with(kSim, {"simUnivariateEstimator = 21"})},
    {601, "A", "", true, false, with(kSim, {"simUnivariateEstimator = 22"})},
    {601, "A", "", true, false, with(kSim, {"simUnivariateEstimator = 27"})},
    {602, "A", "B", true, true, with(kSim, {"simEstimator = 9"})},
    {602, "A", "B", false, true, with(kSim, {"simEstimator = 10"})},
    {602, "A", "B", false, true, with(kSim, {"simEstimator = 11"})},
    {602, "A", "B", true, true, with(kSim, {"simEstimator = 12", "ttestIndependent = 0"})},
    {602, "G", "B", false, true, with(kSim, {"simEstimator = 12"})},
    {602, "G", "B", false, true, with(kSim, {"simEstimator = 13", "onewayRangeHigh = 3"})},
    {602, "G", "B", false, true, with(kSim, {"simEstimator = 14"})},
    {602, "G", "B", false, true, with(kSim, {"simEstimator = 15"})},
    {603, "A", "B", true, true, with(kSim, {"simEstimator = 9"})},
};

std::string report(const CommandRun& r, double shift) {
  testing_support::ProcedureRequest req;
  req.dataText = dataText(r.shiftA ? shift : 0, r.shiftB ? shift : 0);
  req.marks = {{r.x, 'x'}};
  if (*r.y) req.marks.push_back({r.y, 'y'});
  req.commands = {r.command};
  req.optionLines = r.options;
  req.keys = app::findCommand(r.command)->firstField != 0 ? "<F10>" : "";
  // The estimators of a test open the test's own dialog after the simulation's.
  for (const std::string& o : r.options)
    for (const char* chained : {"simEstimator = 12", "simEstimator = 13", "simEstimator = 14",
                                "simEstimator = 15"})
      if (o == chained) req.keys += "<F10>";
  const testing_support::ProcedureResult got = testing_support::runProcedure(req);
  EXPECT_EQ(got.error, "") << r.command << " " << r.x << " " << r.options.back();
  return got.report;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The most shifts a printed number may move by: a sum of the 100 estimates of
// a simulation.
constexpr int kMostShifts = 100;

// A printed number: its value and the unit of its last digit.
bool parseNumber(std::string w, double& value, double& unit) {
  // Interval bounds print as "[ 2.911," and "4.205]".
  while (!w.empty() && (w.back() == ',' || w.back() == ']' || w.back() == ')')) w.pop_back();
  while (!w.empty() && (w.front() == '[' || w.front() == '(')) w.erase(0, 1);
  char* end = nullptr;
  value = std::strtod(w.c_str(), &end);
  if (w.empty() || *end != '\0') return false;
  const size_t e = w.find_first_of("Ee");
  const std::string mantissa = w.substr(0, e);
  const size_t point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : int(mantissa.size() - point - 1);
  const int exponent = e == std::string::npos ? 0 : std::atoi(w.c_str() + e + 1);
  unit = std::pow(10.0, exponent - decimals);
  return true;
}

// Whether the shifted word is the plain word moved by a whole number of shifts
// (1 to `most`), within the digits the two print.
bool movedByShifts(const std::string& plain, const std::string& shifted, double shift, int most) {
  double u, uUnit, s, sUnit;
  if (!parseNumber(plain, u, uUnit) || !parseNumber(shifted, s, sUnit)) return false;
  const double k = std::round((s - u) / shift);
  return k >= 1 && k <= most && std::fabs(s - u - k * shift) <= uUnit + sUnit;
}

// The first difference that is not a moved location, or "" when there is none.
std::string firstFault(const std::string& plain, const std::string& shifted, double shift,
                       bool simulated = false) {
  std::istringstream a(plain), b(shifted);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool moreA = bool(std::getline(a, la)), moreB = bool(std::getline(b, lb));
    if (!moreA && !moreB) return "";
    if (moreA != moreB) return "the reports differ in length at line " + std::to_string(line);
    const std::vector<std::string> wa = words(la), wb = words(lb);
    if (wa.size() != wb.size()) return "line " + std::to_string(line) + ":\n" + la + "\n" + lb;
    // The mode of a simulation's estimates is the most repeated exact value:
    // far from zero, rounding parts estimates that are equal near it, so which
    // value is the mode is no statistic of the shift (the rest of its line is).
    const bool modeLine = simulated && !wa.empty() && wa[0] == "Mode";
    for (size_t i = 0; i < wa.size(); ++i)
      if (!(modeLine && i == 1) && wa[i] != wb[i] &&
          !movedByShifts(wa[i], wb[i], shift, kMostShifts))
        return "line " + std::to_string(line) + ", \"" + wa[i] + "\" became \"" + wb[i] +
               "\":\n" + la + "\n" + lb;
  }
}

TEST(ShiftInvariance, EveryProcedureCommandIsCovered) {
  std::set<int> covered;
  for (const CommandRun& r : kRuns) covered.insert(r.command);
  for (const app::CommandSpec& c : app::commandTable())
    if (c.kind != app::CommandKind::Action && app::isAvailable(c)) {
      EXPECT_TRUE(covered.count(c.code)) << c.name << " has no run in the shift test";
    }
}

TEST(ShiftInvariance, OnlyMeansAndValuesMove) {
  for (const CommandRun& r : kRuns) {
    const std::string plain = report(r, 0);
    ASSERT_NE(plain, "") << r.command;
    for (double shift : {1e6, 1e9}) {
      const std::string shifted = report(r, shift);
      EXPECT_EQ(firstFault(plain, shifted, shift, r.command > 600), "")
          << "command " << r.command << " " << r.x << " " << r.y << " shifted by " << shift
          << (r.options.empty() ? "" : ", " + r.options.back());
    }
  }
}

// The comparison itself: a moved mean passes, a changed statistic does not.
TEST(ShiftInvariance, TheComparisonFindsChangedNumbers) {
  EXPECT_EQ(firstFault("Mean 3.1250 SS 13.5000", "Mean 1000003.1250 SS 13.5000", 1e6), "");
  EXPECT_EQ(firstFault("Sum 40.00", "Sum 8000040.00", 1e6), "");  // eight values
  EXPECT_EQ(firstFault("Mean 3.1250", "Mean 1.0E+9", 1e9), "");
  EXPECT_NE(firstFault("SS 13.5000", "SS 14.5000", 1e6), "");
  EXPECT_NE(firstFault("F 13.5000", "F -5.1700", 1e6), "");
  EXPECT_NE(firstFault("t 2.00 p .050", "t 2.00 p .051", 1e6), "");
  EXPECT_NE(firstFault("Mean 3.1250", "Mean 1000003.1260", 1e6), "");
  EXPECT_NE(firstFault("A\nB", "A", 1e6), "");
}

}  // namespace
