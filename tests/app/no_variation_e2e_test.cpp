// A variable whose valid values are all equal has no variation, though the
// sums of its doubles may leave a rounding residue: no correlation is printed
// for it, and a paired t-test of a variable with its own copy tests nothing.
#include <gtest/gtest.h>

#include <string>

#include "../support/procedure_run.h"

namespace {

// C is .1 seven times, beside A = 1..7 (and B = A for the paired test).
const char* kData = "A,B,C\n1,1,.1\n2,2,.1\n3,3,.1\n4,4,.1\n5,5,.1\n6,6,.1\n7,7,.1\n";

std::string run(int command, const char* x, const char* y, std::vector<std::string> options,
                const std::string& keys) {
  testing_support::ProcedureRequest req;
  req.dataText = kData;
  req.marks = {{x, 'x'}, {y, 'y'}};
  req.commands = {command};
  req.optionLines = std::move(options);
  req.keys = keys;
  const testing_support::ProcedureResult got = testing_support::runProcedure(req);
  EXPECT_EQ(got.error, "");
  return got.report;
}

// The matrices print "." where no r exists: the correlation matrix with the
// case count and "P= .", the association matrix's Pearson with "P= .".
TEST(NoVariation, MatricesPrintNoCorrelationForARepeatedValue) {
  const std::string corr = run(403, "A", "C", {"corrExactProb = Yes"}, "<F10>");
  EXPECT_NE(corr.find("  A               .     \r\n"), std::string::npos) << corr;
  EXPECT_NE(corr.find("(    7)"), std::string::npos) << corr;
  EXPECT_NE(corr.find("P= ."), std::string::npos) << corr;
  EXPECT_EQ(corr.find(".2236"), std::string::npos) << corr;

  const std::string pearson =
      run(508, "A", "C", {"nparMatrixEstimator = 9", "nparMatrixExactProb = Yes"}, "<F10>");
  EXPECT_NE(pearson.find("A               .       \r\n"), std::string::npos) << pearson;
  EXPECT_NE(pearson.find("P= ."), std::string::npos) << pearson;
  EXPECT_EQ(pearson.find(".0000"), std::string::npos) << pearson;
}

// Every difference is 0: the mean difference, its deviation and error are 0,
// the correlation of a variable with its copy is 1, and t and its probability
// are blank, where -99.00 with p .000 once said "highly significant".
TEST(NoVariation, PairedTestOfIdenticalVariables) {
  const std::string r = run(402, "A", "B", {"ttestIndependent = 0"}, "<F10>");
  const size_t line = r.find("     .0000     .0000     .0000   ");
  ASSERT_NE(line, std::string::npos) << r;
  const std::string rest = r.substr(line, r.find('\r', line) - line);
  EXPECT_NE(rest.find(" 1.000"), std::string::npos) << rest;
  EXPECT_EQ(rest.find("99"), std::string::npos) << rest;
  // After the correlation's bar: t blank, 6 degrees of freedom, probability blank.
  const std::string afterBar = rest.substr(rest.rfind('\xB3') + 1);
  EXPECT_EQ(afterBar, std::string(8, ' ') + "       6" + std::string(10, ' ')) << rest;
}

// The bootstrap of the slope on a repeated value: no valid estimate.
TEST(NoVariation, SimulationEstimatorIsNotValid) {
  const std::string r =
      run(602, "A", "C", {"simEstimator = 10", "simSamplings = 100", "simSeed = 1"}, "<F10>");
  EXPECT_NE(r.find("*** non valid estimator ***"), std::string::npos) << r;
}

}  // namespace
