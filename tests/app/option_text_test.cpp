// The readable option text takes what the dialogs take: every limit a field
// documents, at the limit and one past it.
#include "app/option_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/constants.h"

// Each case pairs one option line with whether applyOptionLine must accept it. Most limits appear
// twice, at the limit and one step past it: for example outputWidth 60 and 255 are taken, while 59
// and 256 are refused.
TEST(OptionText, LimitsOfTheDialogFields) {
  struct Case {
    std::string line;
    // The expected return of applyOptionLine for the line.
    bool taken;
  } cases[] = {
      {"outputWidth = 60", true},           {"outputWidth = 59", false},
      {"outputWidth = 255", true},          {"outputWidth = 256", false},
      {"ksGroup1 = -9999", true},           {"ksGroup1 = -10000", false},
      {"kwRangeHigh = 9999", true},         {"kwRangeHigh = 10000", false},
      {"freqIntervals = 2", true},          {"freqIntervals = 1", false},
      {"simPercentileCount = 100", true},   {"simPercentileCount = 101", false},
      {"regrConfidenceLevel = 99", true},   {"regrConfidenceLevel = 100", false},
      {"simSamplings = 100", true},         {"simSamplings = 99", false},
      // A blank long integer field is 0, so 0 is taken below the range.
      {"simSampleSize = 0", true},          {"simSampleSize = 20000", true},
      {"simSampleSize = 20001", false},     {"simSampleSize = -1", false},
      {"mosesOutliers = 0", true},          {"mosesOutliers = 10001", false},
      {"simSeed = -2147483647", true},      {"simSeed = -2147483648", false},
      {"printerDevice = 31", true},         {"printerDevice = 30", false},
      {"printerDevice = 33", true},         {"printerDevice = 34", false},
      {"nparMatrixEstimator = 9", true},    {"nparMatrixEstimator = 10", false},
      {"simEstimator = 20", true},          {"simEstimator = 21", false},
      {"simUnivariateEstimator = 21", true}, {"simUnivariateEstimator = 20", false},
      {"simUnivariateEstimator = 27", true}, {"simUnivariateEstimator = 28", false},
      {"twoTailed = Yes", true},            {"twoTailed = 2", false},
      {"simAlpha = 1", true},               {"simAlpha = 1.0001", false},
      {"simConfidenceLevel = 100", true},   {"simConfidenceLevel = 100.01", false},
      {"simConfidenceLevel = -0.5", false}, {"freqHistIncrement = -1e300", true},
      {"reportFileName = " + std::string(42, 'A'), true},
      {"reportFileName = " + std::string(43, 'A'), false},
      {"crosstabStatisticList = ABCDEFGHIJ", true},
      {"crosstabStatisticList = ABCDEFGHIJK", false},
      // Options no dialog edits.
      {"cond1Variable = -1", true},         {"cond1Variable = -2", false},
      {"cond2ValueVariable = 500", true},   {"cond2ValueVariable = 501", false},
      {"meansAsOneway = 1", true},          {"meansAsOneway = 2", false},
      // No field is a reserved byte or the selection switch.
      {"reserved48 = 0", false},            {"selectionOn = 1", false},
  };
  for (const Case& c : cases) {
    // A fresh value-initialised OptionSet for each case, so a line taken earlier cannot change how
    // the next one is judged.
    core::OptionSet o{};
    std::string error;
    // The error text goes only into the failure message, so a case that fails shows the reason
    // applyOptionLine gave.
    EXPECT_EQ(app::applyOptionLine(o, c.line, error), c.taken) << c.line << ": " << error;
  }
}

// Values land in their members with the member's width.
TEST(OptionText, ValuesLandInTheirMembers) {
  // One OptionSet takes every line in turn, so the checks below also show that each later line
  // leaves the members set earlier untouched.
  core::OptionSet o{};
  std::string error;
  // ASSERT stops at the first refused line, because the member checks below would mean nothing
  // after it.
  for (const char* line : {"simSeed = -2147483647", "simSampleSize = 20000", "printerDevice = 33",
                           "reportFileName = OUT.LST", "simAlpha = blank", "condJoin = Yes"})
    ASSERT_TRUE(app::applyOptionLine(o, line, error)) << line << ": " << error;
  // -2147483647 is the lowest seed the limits accept, so the member must hold a full 32-bit value.
  EXPECT_EQ(o.simSeed, -2147483647);
  EXPECT_EQ(o.simSampleSize, 20000);
  EXPECT_EQ(o.printerDevice, 33);
  EXPECT_EQ(o.reportFileName.str(), "OUT.LST");
  // The word blank is taken as the system-missing value rather than refused.
  EXPECT_EQ(o.simAlpha, core::systemMissing);
  // Yes is stored as 1.
  EXPECT_EQ(o.condJoin, 1);
  // reserved48 cannot be named in a line, so it keeps its zero.
  EXPECT_EQ(o.reserved48, 0);
}
