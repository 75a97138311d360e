// Descriptives over a small data set read as system rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/case_data.h"
#include "../support/golden.h"
#include "data/dictionary.h"
#include "procedures/descriptives.h"
#include "procedures/frequencies.h"

namespace {

constexpr double M = core::systemMissing;
using testing_support::text8;
using Variable = testing_support::CaseVariable;

struct DescriptivesRun : ::testing::Test, testing_support::CaseDataRun {};

// Twelve cases, two blocks; selection GROUP < 3 keeps cases 1-3, 5-7 and 9-11
// (case 12, whose GROUP is missing, fails the condition).
//
// Expected numbers, from R 4.2 on the selected values (mean, sd, min, max, length):
//   GROUP  c(1,2,1,2,1,1,2,1,1)                       1.33 .50 1.00 2.00 9
//   SCORE  c(12.5,15,11.25,18.5,14,16.75,13)         14.43 2.53 11.25 18.50 7
//          (case 3 system-missing, case 6 holds the user-missing 99)
//   CONST  rep(5, 9)                                   5.00 .00 5.00 5.00 9
//   SMALL  (1:9)/1000                                  .005 .003 .001 .009 9
//          (range .008 below 1: three decimals by the automatic rule)
//   PASSED c(1,0,1,0,1,1,0,1,1)                          .67 .50 .00 1.00 9
//   EMPTY  system-missing in every case: the missing text.
//   ONCE   valid in case 5 only among the selected (7.5): sd .00, min = max, N 1 (by hand).
// Decimals: 2 when the range is 1 or more or 0 (GROUP, SCORE, CONST, PASSED).
TEST_F(DescriptivesRun, GoldenReportWithSelection) {
  dataSet({{"GROUP", core::TypeNumber, 0, 'x'},
           {"SCORE", core::TypeNumber, 2, 'y', "Test score", 99},
           {"NAME", core::TypeString, 0, 'x', "First name"},
           {"CONST", core::TypeNumber, 0, 'z'},
           {"EMPTY", core::TypeNumber, 1, 'x', "Never answered"},
           {"SMALL", core::TypeNumber, 3, 'x'},
           {"PASSED", core::TypeLogical, 0, 'y', "Passed the test"},
           {"BORN", core::TypeDate, 0, 'x'},
           {"NOTES", core::TypeMemo, 0, 'y'},
           {"SKIPPED", core::TypeNumber, 0, ' '},
           {"ONCE", core::TypeNumber, 1, 'x'}},
          {
              {1, 12.5, text8("ANNA"), 5, M, .001, 1, text8("19700101"), M, 1, M},
              {2, 15, text8("BERT"), 5, M, .002, 0, text8("19710202"), M, 2, M},
              {1, M, text8("CARL"), 5, M, .003, 1, text8("19720303"), M, 3, M},
              {3, 40, text8("DORA"), 5, M, .5, 0, text8("19730404"), M, 4, 100},
              {2, 11.25, text8("EMIL"), 5, M, .004, 0, text8("19740505"), M, 5, 7.5},
              {1, 99, text8("FRIDA"), 5, M, .005, 1, text8("19750606"), M, 6, M},
              {1, 18.5, text8("GUS"), 5, M, .006, 1, text8("19760707"), M, 7, M},
              {3, 50, text8("HANNA"), 5, M, .5, 1, text8("19770808"), M, 8, M},
              {2, 14, text8("IDA"), 5, M, .007, 0, text8("19780909"), M, 9, M},
              {1, 16.75, text8("JAN"), 5, M, .008, 1, text8("19791010"), M, 10, M},
              {1, 13, text8("KAI"), 5, M, .009, 1, text8("19801111"), M, 11, M},
              {M, 20, text8("LEA"), 5, M, .5, 0, text8("19811212"), M, 12, M},
          });
  selectWhere(1, "GROUP", "<", 3, "3");
  const size_t used = fx->st->memory.used;  // the labels of the data set
  procedures::runDescriptives(*fx->st);
  // Date and memo fields cannot come from a text file, so this golden is kept
  // here rather than as a case folder.
  testing_support::expectGolden(
      std::string(ORDINEX_SOURCE_DIR) + "/tests/procedures/golden/descriptives_selection.txt",
      fx->report());
  EXPECT_FALSE(fx->st->abortFlag);
  EXPECT_EQ(fx->st->memory.used, used);  // the records are given back
}

// However many variables are chosen, the cases are read once.
TEST_F(DescriptivesRun, ReadsTheDataOnce) {
  std::vector<Variable> vars;
  for (int v = 1; v <= 10; ++v) vars.push_back({"V" + std::to_string(v), core::TypeNumber, 0, 'x'});
  std::vector<std::vector<double>> cases;
  for (int c = 0; c < 100; ++c) cases.push_back(std::vector<double>(10, double(c)));
  dataSet(vars, cases);
  procedures::runDescriptives(*fx->st);
  EXPECT_EQ(source.delivered, source.bytes.size());
  // Mean of 0..99 is 49.5 and n is 100 on every line (by hand).
  const std::string r = fx->report();
  size_t lines = 0;
  for (size_t p = r.find("49.50"); p != std::string::npos; p = r.find("49.50", p + 1)) ++lines;
  EXPECT_EQ(lines, 10u) << r;
}

// Three numeric variables over twenty cases (three blocks), for the paths that
// stop the report.
std::vector<std::vector<double>> twentyCases() {
  std::vector<std::vector<double>> cases;
  for (int c = 1; c <= 20; ++c) cases.push_back({double(c), double(c % 3), M});
  return cases;
}

const std::string cannot = "\r\n*** Ordinex cannot calculate this statistics\r\n    because ";
const std::string endLine = "----------\r\n";

// Escape while the cases are read: the pass stops after that block and only the
// interruption message stands before the end of the report.
TEST_F(DescriptivesRun, EscapeDuringThePass) {
  withKeys("<Interrupt>");
  dataSet({{"A", core::TypeNumber, 0, 'x'}, {"B", core::TypeNumber, 0, 'y'},
           {"C", core::TypeNumber, 0, 'x'}},
          twentyCases());
  procedures::runDescriptives(*fx->st);
  EXPECT_EQ(fx->report(), "\r\n*** User interrupted ***\r\n" + endLine);
  EXPECT_EQ(fx->st->data.block.casesRead, 8);  // one block of eight cases
}

// Too little memory for the records: nothing is read, the memory message is written.
TEST_F(DescriptivesRun, NoRoomForTheRecords) {
  dataSet({{"A", core::TypeNumber, 0, 'x'}, {"B", core::TypeNumber, 0, 'y'},
           {"C", core::TypeNumber, 0, 'x'}},
          twentyCases());
  fx->st->memory.budget = fx->st->memory.used + 4096;
  procedures::runDescriptives(*fx->st);
  EXPECT_EQ(fx->report(), cannot + "there is not enough computer memory available ***\r\n" + endLine);
  EXPECT_EQ(source.delivered, 0u);
}

// A memo field first in the X list stops the report; elsewhere it is only listed.
TEST_F(DescriptivesRun, MemoFieldFirstInTheXList) {
  dataSet({{"NOTE", core::TypeMemo, 0, 'x'}, {"B", core::TypeNumber, 0, 'y'},
           {"C", core::TypeNumber, 0, 'x'}},
          twentyCases());
  procedures::runDescriptives(*fx->st);
  EXPECT_EQ(fx->report(), cannot + "one variable is a memo field ***\r\n" + endLine);
}

// A memo field that was first in the Y list and is no longer marked leaves an
// empty Y list: the report is written.
TEST_F(DescriptivesRun, MemoFieldNoLongerChosen) {
  dataSet({{"NOTE", core::TypeMemo, 0, 'y'}, {"B", core::TypeNumber, 0, 'x'},
           {"C", core::TypeNumber, 0, 'x'}},
          twentyCases());
  fx->st->data.dict.variables[1].mark = ' ';
  data::buildVarLists(*fx->st);
  procedures::runDescriptives(*fx->st);
  const std::string r = fx->report();
  EXPECT_NE(r.find("DESCRIPTIVE"), std::string::npos) << r;
  EXPECT_EQ(r.find("NOTE"), std::string::npos) << r;
}

// Keyboard data: only the marked keyboard variable is listed, with the standard
// deviation of a sample: 2, 4, 4, 4, 5, 5, 7, 9 has mean 5 and sd sqrt(32/7) = 2.14
// (by hand; R 4.2 sd() agrees: 2.13809).
TEST_F(DescriptivesRun, KeyboardData) {
  core::ProgramState& st = *fx->st;
  st.keyboardMode = true;
  st.dataSetOpen = false;
  const double typed[] = {2, 4, 4, 4, 5, 5, 7, 9};
  // Typed in every other row: the untyped rows between are missing and left out.
  for (int r = 1; r <= 8; ++r) st.data.keyboard.rows[size_t(r) * 2][0] = typed[r - 1];
  st.data.keyboard.rows[3][1] = 1;  // KEYBRD2 is not marked
  st.data.dict.variables[core::keyboardVar1].mark = 'x';
  data::buildVarLists(st);
  procedures::runDescriptives(st);
  const std::string r = fx->report();
  EXPECT_NE(r.find("\r\nKEYBRD1          5.00       2.14      2.00      9.00      8  \r\n"),
            std::string::npos)
      << r;
  EXPECT_EQ(r.find("KEYBRD2"), std::string::npos) << r;
}

}  // namespace

namespace {

struct OneEngine : ::testing::Test, testing_support::CaseDataRun {};

// Descriptives and Frequencies read the same variable through the same
// accumulation: the same moments to the last bit, whatever each skips. SCORE
// holds 1e6 + c(12.5, 15, 11.25, 18.5, 14, 16.75, 13) beside a system-missing
// and a user-missing (99) value; R 4.2 on the seven: mean 1000014.4285714285,
// var 6.3898809523809526, sd 2.5278213845881106, sum 7000101.
TEST_F(OneEngine, FrequenciesAndDescriptivesGiveTheSameMoments) {
  const double values[] = {12.5, 15, M, 11.25, 99, 18.5, 14, 16.75, 13};
  std::vector<std::vector<double>> rows;
  for (double v : values) rows.push_back({v == M || v == 99 ? v : 1e6 + v});
  dataSet({{"SCORE", core::TypeNumber, 2, 'x', "", 99}}, rows);
  const std::vector<int> chosen = {1};
  const procedures::MomentRecord d =
      procedures::finishedMoments(procedures::accumulateChosen(*fx->st, chosen)[0]);
  const std::vector<procedures::VariableCounts> counts = procedures::countChosen(*fx->st, chosen);
  ASSERT_EQ(counts.size(), 1u);
  const procedures::MomentRecord f = procedures::finishedMoments(counts[0].moments);
  EXPECT_EQ(counts[0].valid, 7);
  EXPECT_EQ(counts[0].sysMissing, 1);
  EXPECT_EQ(counts[0].userMissing, 1);
  for (const procedures::MomentRecord* r : {&d, &f}) {
    EXPECT_EQ(r->n, 7);
    EXPECT_NEAR(r->mean, 1000014.4285714285, 1e-8);
    EXPECT_NEAR(r->variance, 6.3898809523809526, 1e-9);
    EXPECT_NEAR(r->standardDeviation, 2.5278213845881106, 1e-9);
    EXPECT_EQ(r->minimum, 1000011.25);
    EXPECT_EQ(r->maximum, 1000018.5);
    EXPECT_EQ(r->sum, 7000101);
  }
  EXPECT_EQ(d.mean, f.mean);
  EXPECT_EQ(d.variance, f.variance);
  EXPECT_EQ(d.sumSquaredDeviations, f.sumSquaredDeviations);
}

}  // namespace
