// The rank tests' compute functions and the report paths the golden cases do
// not reach: limits, undefined statistics and their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../support/analysis_fixture.h"
#include "../support/stored_pairs.h"
#include "data/memory.h"
#include "numeric/ranking.h"
#include "numeric/sorting.h"
#include "report/report_writer.h"
#include "procedures/association_matrix.h"
#include "procedures/kolmogorov_smirnov.h"
#include "procedures/kruskal_wallis.h"
#include "procedures/mann_whitney.h"
#include "procedures/median_test.h"
#include "procedures/moses.h"
#include "procedures/sign_test.h"
#include "procedures/signed_ranks.h"

namespace {

using procedures::GroupTally;
constexpr double blank = core::blankValue;

// A fixture with X = G and Y = Y as the pair under way and the given pairs collected.
struct Pair {
  testing_support::AnalysisFixture fx{{"G", "Y"}};
  explicit Pair(const std::vector<core::ValueEntry>& entries) {
    fx.lists({1}, {2});
    fx.st->run.pairX = fx.st->run.pairY = 1;
    fx.st->data.store.entries = entries;
  }
  core::ProgramState& st() { return *fx.st; }
  core::ValueStore& store() { return fx.st->data.store; }
  std::string report() { return fx.report(); }
};

std::vector<core::ValueEntry> pairsOf(const std::vector<double>& x, const std::vector<double>& y) {
  std::vector<core::ValueEntry> e;
  for (size_t i = 0; i < x.size(); ++i) e.push_back({x[i], y[i]});
  return e;
}

TEST(SignedRanks, ZeroDifferencesComeFirstAndDoNotCount) {
  // Differences 0, 0, 1, -2, 3: ranks 1, 2, 3 among the non-zero ones.
  Pair p(pairsOf({5, 4, 3, 1, 7}, {5, 4, 2, 3, 4}));
  procedures::rankDifferences(p.store(), {});
  const auto r = procedures::computeSignedRanks(p.store(), 1);
  EXPECT_EQ(r.minusCount, 2);
  EXPECT_EQ(r.minusRankSum, 4);
  EXPECT_EQ(r.plusCount, 1);
  EXPECT_EQ(r.plusRankSum, 2);
  EXPECT_EQ(r.ties, 2);
  // T = 2, n' = 3: (2 - 3) / sqrt(3 * 4 * 7 / 24)
  EXPECT_NEAR(r.z, -0.534522, 1e-6);
}

TEST(SignedRanks, TiedAbsoluteDifferencesShareTheirRankAmongNonZeroOnes) {
  // Differences 0, 2, -2, 5: |d| 2 and 2 share rank 1.5 after the zero.
  Pair p(pairsOf({1, 4, 1, 9}, {1, 2, 3, 4}));
  procedures::rankDifferences(p.store(), {});
  const auto r = procedures::computeSignedRanks(p.store(), 1);
  EXPECT_EQ(r.minusRankSum, 1.5 + 3);
  EXPECT_EQ(r.plusRankSum, 1.5);
}

TEST(SignedRanks, ElevenHundredDifferencesGiveAFiniteZ) {
  std::vector<double> x, y;
  for (int i = 1; i <= 1100; ++i) {
    x.push_back(i);
    y.push_back(0);
  }
  Pair p(pairsOf(x, y));
  procedures::rankDifferences(p.store(), {});
  // R: (0 - n(n+1)/4) / sqrt(n(n+1)(2n+1)/24) with n = 1100
  EXPECT_NEAR(procedures::computeSignedRanks(p.store(), 1).z, -28.7293374379, 1e-8);
}

TEST(SignedRanks, EveryDifferenceZeroCannotBeCalculated) {
  Pair p(pairsOf({1, 2}, {1, 2}));
  procedures::runSignedRanks(p.st());
  EXPECT_EQ(p.report(), "\r\n*** Unable to calculate this statistic ***\r\n");
}

TEST(SignTest, CountsAndEveryPairTied) {
  struct Case {
    std::vector<double> x, y;
    double minus, plus, z;
  };
  const std::vector<Case> cases = {
      {{2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 7, 3, 0.948683},
      {{0, 0, 0, 2}, {1, 1, 1, 1}, 1, 3, 0.5},  // the larger count is the plus one
      {{1, 1}, {1, 1}, 0, 0, blank},
  };
  for (const Case& c : cases) {
    Pair p(pairsOf(c.x, c.y));
    const auto r = procedures::computeSignTest(p.store(), 1);
    EXPECT_EQ(r.minusCount, c.minus);
    EXPECT_EQ(r.plusCount, c.plus);
    EXPECT_NEAR(r.z, c.z, 1e-6);
  }
  Pair tied(pairsOf({1, 1}, {1, 1}));
  testing_support::runOnStoredPairs(tied.st(), procedures::streamSignTest);
  EXPECT_EQ(tied.report(), "\r\n*** Unable to calculate this statistic ***\r\n");
}

TEST(MannWhitney, ThousandAndThousandCases) {
  std::vector<double> x, y;
  for (int i = 1; i <= 2000; ++i) {
    x.push_back(i % 2 == 1 ? 1 : 2);
    y.push_back(i);
  }
  Pair p(pairsOf(x, y));
  const double tieSum = procedures::rankTwoGroups(p.store(), 1, 2, {});
  const auto r = procedures::computeMannWhitney(p.store(), 1, 2, tieSum, 2);
  // R: wilcox.test(seq(1, 1999, 2), seq(2, 2000, 2), exact = FALSE, correct = FALSE)
  EXPECT_EQ(r.u, 499500);
  EXPECT_NEAR(r.zCorrected, -0.0387201546, 1e-9);
  EXPECT_NEAR(r.pCorrected, 0.969113504384, 3e-7);  // twice the normal tail's error
}

TEST(MannWhitney, OtherCodesAndEqualUs) {
  // Group 3 is ignored; ranks 1..4 split evenly give U = n1 n2 / 2: Z 0, P 0.5 k.
  Pair p(pairsOf({1, 2, 3, 2, 1}, {1, 2, 9, 3, 4}));
  const double tieSum = procedures::rankTwoGroups(p.store(), 1, 2, {});
  const auto r = procedures::computeMannWhitney(p.store(), 1, 2, tieSum, 2);
  EXPECT_EQ(r.n1 + r.n2, 4);
  EXPECT_EQ(r.u, 2);
  EXPECT_EQ(r.zCorrected, 0);
  EXPECT_NEAR(r.pCorrected, 1.0, 1e-7);
}

TEST(MannWhitney, NoCorrectedVarianceLeavesZAndPBlank) {
  // Ranks 1..4 but a tie sum as large as N^3 - N (and beyond): nothing to divide by.
  for (double tieSum : {60.0, 61.0}) {
    Pair p(pairsOf({1, 1, 2, 2}, {1, 2, 3, 4}));
    const auto r = procedures::computeMannWhitney(p.store(), 1, 2, tieSum, 2, true);
    EXPECT_EQ(r.u, 0);
    EXPECT_EQ(r.zCorrected, blank);
    EXPECT_EQ(r.pCorrected, blank);
    procedures::writeMannWhitney(p.st(), r);
    const std::string report = p.report();
    // {1, 2} against {3, 4}: U = 0 in one of the six splits, two tails 1/3
    // (R: 2 * pwilcox(0, 2, 2)); the normal approximation would say .1213.
    EXPECT_EQ(report.substr(report.rfind("\r\n", report.size() - 3) + 2),
              "            .0           3.0       .3333" + std::string(26, ' ') + "\r\n");
  }
}

// Past the work limit the EXACT column falls back on the normal approximation
// and says so: 1 000 odd against 1 000 even ranks, 2 * pnorm(-abs(z)) with
// z = (499500 - 500000) / sqrt(1e6 * 2001 / 12) = .9691 (R). Two groups of 50
// are always counted.
TEST(MannWhitney, NormalApproximationOnlyPastTheLimitAndSaidSo) {
  const std::string footnote = "Too many cases to count: the EXACT P is the normal approximation";
  for (int perGroup : {50, 1000}) {
    std::vector<double> x, y;
    for (int i = 1; i <= 2 * perGroup; ++i) {
      x.push_back(i % 2 == 1 ? 1 : 2);
      y.push_back(i);
    }
    Pair p(pairsOf(x, y));
    p.st().options.mwTwoTailed = 1;
    p.st().options.mwGroup1 = 1;
    p.st().options.mwGroup2 = 2;
    procedures::runMannWhitney(p.st());
    const std::string report = p.report();
    EXPECT_EQ(report.find(footnote) != std::string::npos, perGroup == 1000) << perGroup;
    // 50 and 50: U = 1225, 2 * pwilcox(1225, 50, 50) = .8665 (R).
    EXPECT_NE(report.find(perGroup == 50 ? "1225.0        2500.0       .8665"
                                         : "499500.0     1000000.0       .9691"),
              std::string::npos)
        << report;
  }
}

TEST(MannWhitney, EmptyGroup) {
  Pair p(pairsOf({1, 1, 3}, {1, 2, 3}));
  procedures::runMannWhitney(p.st());
  EXPECT_EQ(p.report(), "\r\n*** Unable to calculate this statistic ***\r\n");
}

TEST(KolmogorovSmirnov, GroupsOfTwoHundredAndAnEmptyGroup) {
  std::vector<double> x, y;
  for (int i = 0; i < 400; ++i) {
    x.push_back(i < 200 ? 1 : 2);
    y.push_back(i);
  }
  Pair p(pairsOf(x, y));
  numeric::sortValueStore(p.store(), 2, {});
  const auto r = procedures::computeKolmogorovSmirnov(p.store(), 1);
  EXPECT_EQ(r.absolute, 1);
  EXPECT_EQ(r.positive, 1);
  EXPECT_NEAR(r.z, std::sqrt(200.0 * 200 / 400), 1e-12);

  Pair empty(pairsOf({2, 2}, {1, 2}));
  procedures::runKolmogorovSmirnov(empty.st());
  EXPECT_EQ(empty.report(), "\r\n*** One empty group ***\r\n");
}

TEST(Moses, BinomialCoefficients) {
  struct Case {
    int n, k;
    double c;
  };
  for (const Case& c : std::vector<Case>{{5, 2, 10},
                                         {0, 0, 1},
                                         {-1, 0, 1},
                                         {3, 5, 0},
                                         {4, -1, 0},
                                         {1030, 2, 529935},        // R: choose(1030, 2)
                                         {200, 100, 9.05485146561027e58}})  // choose(200, 100)
    EXPECT_NEAR(procedures::binomialCoefficient(c.n, c.k) / (c.c == 0 ? 1 : c.c),
                c.c == 0 ? 0 : 1, 1e-12)
        << c.n << " " << c.k;
  EXPECT_TRUE(std::isinf(procedures::binomialCoefficient(2000, 1000)));
}

// P(span <= m + g) by trying every placement of nc control ranks among N.
double enumeratedProbability(int g, int nc, int ne, int h) {
  const int n = nc + ne;
  double hits = 0, all = 0;
  for (unsigned mask = 0; mask < (1u << n); ++mask) {
    if (__builtin_popcount(mask) != nc) continue;
    std::vector<int> ranks;
    for (int i = 0; i < n; ++i)
      if (mask & (1u << i)) ranks.push_back(i + 1);
    all += 1;
    if (ranks[size_t(nc - 1 - h)] - ranks[size_t(h)] + 1 <= nc - 2 * h + g) hits += 1;
  }
  return hits / all;
}

TEST(Moses, ProbabilityAgreesWithEveryPlacement) {
  for (int nc : {2, 3, 5, 7})
    for (int h = 0; 2 * h <= nc - 2; ++h)
      for (int g = -1; g <= 13 - nc; ++g)
        EXPECT_NEAR(procedures::mosesProbability(g, nc, 13 - nc, h),
                    enumeratedProbability(g, nc, 13 - nc, h), 1e-12)
            << nc << " " << h << " " << g;
}

TEST(Moses, LargeGroupsOnBothSidesOfExactProducts) {
  struct Case {
    int g, nc, ne, h;
    double p;  // R: sum(choose(i+m-2, i) * choose(ne+2h+1-i, ne-i)) / choose(N, nc),
               // with lchoose for the last
  };
  for (const Case& c : std::vector<Case>{{10, 25, 25, 1, 0.000451909464765763},   // C(50, 25) < 2^53
                                         {10, 30, 30, 1, 5.48993670004165e-06},   // C(60, 30) > 2^53
                                         {1800, 3000, 2000, 150, 0.533458825533149}})
    EXPECT_NEAR(procedures::mosesProbability(c.g, c.nc, c.ne, c.h) / c.p, 1, 1e-9) << c.nc;
}

TEST(Moses, Trimming) {
  struct Case {
    int nc;
    int16_t requested;
    int h;
  };
  for (const Case& c : std::vector<Case>{
           {20, 0, 1}, {39, 0, 1}, {40, 0, 2}, {60, 0, 3}, {2, 0, 0}, {5, 4, 1}, {10, 4, 4}, {10, 5, 4}})
    EXPECT_EQ(procedures::mosesTrimming(c.nc, c.requested), c.h) << c.nc << " " << c.requested;
}

TEST(Moses, ControlRanksAtTheBottomAndTooFewControls) {
  // Control ranks 1..5, experimental 6..9: span 5, P = (ne + 1) / C(9, 5).
  std::vector<double> x, y;
  for (int i = 1; i <= 9; ++i) {
    x.push_back(i <= 5 ? 1 : 2);
    y.push_back(i);
  }
  Pair p(pairsOf(x, y));
  p.st().options.mosesGroup1 = 1;
  p.st().options.mosesGroup2 = 2;
  p.st().options.mosesOutliers = 4;
  procedures::rankTwoGroups(p.store(), 1, 2, {});
  const auto r = procedures::computeMoses(p.store(), 1, 4);
  EXPECT_EQ(r.observed.span, 5);
  EXPECT_DOUBLE_EQ(r.observed.probability, 5.0 / 126);
  EXPECT_EQ(r.trimmed, 1);
  EXPECT_TRUE(r.trimmingCut);
  procedures::writeMoses(p.st(), r);
  const std::string report = p.report();
  EXPECT_NE(report.find("After removing 1 Outlier(s) from each end\r\n\r\nControl group too small."
                        "  Could not remove as MANY OUTLIERS AS REQUESTED\r\n"),
            std::string::npos)
      << report;
}

// Eight equal values: every mid-rank is 4.5, so the span is 1, below its least
// value m = 4 (h = 0) or 2 (h = 1). That is the least extreme outcome, not an
// impossible one: P of the least span, (ne + 1) / C(8, 4) = 5/70 and
// C(7, 4) / C(8, 4) = 35/70, counted over every placement.
TEST(Moses, TiesShorterThanTheLeastSpanTakeTheLeastSpan) {
  Pair p(pairsOf({1, 2, 1, 2, 1, 2, 1, 2}, {5, 5, 5, 5, 5, 5, 5, 5}));
  procedures::rankTwoGroups(p.store(), 1, 2, {});
  const auto r = procedures::computeMoses(p.store(), 1, 0);
  EXPECT_EQ(r.observed.span, 1);
  EXPECT_EQ(r.trimmed, 1);
  EXPECT_NEAR(r.observed.probability, enumeratedProbability(0, 4, 4, 0), 1e-12);
  EXPECT_NEAR(r.observed.probability, 5.0 / 70, 1e-12);
  EXPECT_NEAR(r.afterTrimming.probability, enumeratedProbability(0, 4, 4, 1), 1e-12);
  EXPECT_NEAR(r.afterTrimming.probability, 35.0 / 70, 1e-12);
}

// Pairs of codes 1..k, each with the ranks given in turn.
std::vector<core::ValueEntry> groupsOf(int k, int perGroup) {
  std::vector<core::ValueEntry> e;
  for (int g = 1; g <= k; ++g)
    for (int i = 0; i < perGroup; ++i) e.push_back({double(g), double(e.size() + 1)});
  return e;
}

TEST(KruskalWallis, WithoutTiesAndWithEqualMeanRanks) {
  {
    Pair p(pairsOf({1, 1, 2, 2, 3, 3}, {1, 3, 2, 5, 4, 6}));
    const double tieSum = numeric::rankColumn(p.store(), 2, {});
    const auto r = procedures::computeKruskalWallis(p.store(), tieSum);
    // R: kruskal.test(c(1,3,2,5,4,6), c(1,1,2,2,3,3)): 2.5714286, p = 0.276453
    EXPECT_NEAR(r.h, 2.5714286, 1e-7);
    EXPECT_EQ(r.hCorrected, r.h);
    EXPECT_NEAR(r.p, 0.276453, 1e-6);
  }
  {
    Pair p(pairsOf({1, 2, 2, 1}, {1, 2, 3, 4}));
    const double tieSum = numeric::rankColumn(p.store(), 2, {});
    const auto r = procedures::computeKruskalWallis(p.store(), tieSum);
    EXPECT_EQ(r.h, 0);
    EXPECT_EQ(r.hCorrected, 0);
  }
}

TEST(KruskalWallis, EveryValueTiedGivesNoCorrectedH) {
  Pair p(pairsOf({1, 2, 1, 2}, {5, 5, 5, 5}));
  const double tieSum = numeric::rankColumn(p.store(), 2, {});
  const auto r = procedures::computeKruskalWallis(p.store(), tieSum);
  EXPECT_EQ(r.h, 0);
  EXPECT_EQ(r.hCorrected, 0);
}

// 250 codes are counted; a 251st stops both k-sample tests with one message.
TEST(GroupLimit, KruskalWallisAndMedianTest) {
  const std::string tooMany =
      "\r\n*** Ordinex cannot calculate this statistics\r\n"
      "    because there is to many values in one variable ***\r\n";
  for (int k : {250, 251}) {
    {
      Pair p(groupsOf(k, 2));
      p.st().options.kwRangeLow = 1;
      p.st().options.kwRangeHigh = 300;
      procedures::runKruskalWallis(p.st());
      EXPECT_EQ(procedures::computeKruskalWallis(p.st().data.store, 1).groupCount(), 250) << k;
      EXPECT_EQ(p.report() == tooMany, k == 251) << k;
    }
    {
      Pair p(groupsOf(k, 2));
      p.st().options.medianGroup1 = 1;
      p.st().options.medianGroup2 = 300;
      p.st().options.medianExtended = 1;
      procedures::runMedianTest(p.st());
      EXPECT_EQ(p.report() == tooMany, k == 251) << k;
      EXPECT_EQ(p.st().data.store.pairCount(), 2 * k);
    }
  }
}

// The rank tests sort through a buffer as large as the store when the budget
// has room for it, and in place when it has one byte too few: the reports are
// the same, and the buffer's charge is given back.
TEST(RankSort, WithoutRoomForTheBufferSortsInPlace) {
  std::vector<double> x, y;
  for (int i = 1; i <= 3000; ++i) {
    x.push_back(1 + i % 3);
    y.push_back(double(i * 37 % 101) / 4 - 10);  // ties, both signs
  }
  const size_t buffer = 3000 * sizeof(core::ValueEntry);
  std::string reports[2][2];
  for (int room : {0, 1}) {
    for (int command : {0, 1}) {
      Pair p(pairsOf(x, y));
      auto& o = p.st().options;
      o.kwRangeLow = 1;
      o.kwRangeHigh = 3;
      o.wilcoxonTwoTailed = 1;
      auto& m = p.st().memory;
      m.budget = m.used + data::memoryReserve + buffer - (room ? 0 : 1);
      const size_t used = m.used;
      if (command == 0) procedures::runKruskalWallis(p.st());
      else procedures::runSignedRanks(p.st());
      EXPECT_EQ(m.used, used);
      EXPECT_FALSE(p.st().outOfMemoryFlag);
      reports[room][command] = p.report();
      if (command == 0) {  // the buffer's sort is stable, the one in place is not
        auto stable = pairsOf(x, y);
        std::stable_sort(stable.begin(), stable.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        const auto& got = p.st().data.store.entries;
        const bool same = std::equal(got.begin(), got.end(), stable.begin(), stable.end(),
                                     [](const auto& a, const auto& b) {
                                       return a.first == b.first && a.second == b.second;
                                     });
        EXPECT_EQ(same, room == 1);
      }
    }
  }
  EXPECT_NE(reports[1][0].find("Corrected for Ties"), std::string::npos) << reports[1][0];
  EXPECT_NE(reports[1][1].find("Ties"), std::string::npos) << reports[1][1];
  EXPECT_EQ(reports[0][0], reports[1][0]);
  EXPECT_EQ(reports[0][1], reports[1][1]);
}

TEST(KruskalWallis, FewerThanTwoGroups) {
  Pair p(pairsOf({1, 1, 7}, {1, 2, 3}));
  p.st().options.kwRangeLow = 1;
  p.st().options.kwRangeHigh = 3;
  procedures::runKruskalWallis(p.st());
  EXPECT_EQ(p.report(),
            "\r\n*** Ordinex cannot calculate this statistics\r\n"
            "    because there is fewer than two groups ***\r\n");
}

TEST(MedianTest, AllAtTheMedianAndTwoSamples) {
  {
    Pair p(pairsOf({1, 2, 1, 2}, {4, 4, 4, 4}));
    p.st().options.medianGroup1 = 1;
    p.st().options.medianGroup2 = 2;
    procedures::runMedianTest(p.st());
    EXPECT_EQ(p.report(), "\r\n*** Unable to calculate statistic ***\r\n");
  }
  {
    // Codes 1 and 3: the code-2 cases are dropped before the median is taken.
    Pair p(pairsOf({1, 1, 2, 2, 3, 3}, {1, 2, 100, 101, 3, 4}));
    numeric::keepTwoCodes(p.store(), 1, 3);
    const double m = numeric::medianOfColumn(p.store(), 2, {});
    EXPECT_EQ(m, 2.5);
    const auto r = procedures::computeMedianTest(p.store(), m);
    ASSERT_EQ(r.groupCount(), 2);
    EXPECT_EQ(r.cases, 4);
    EXPECT_EQ(r.table.groups[0].code, 1);  // fewest above the median first
    EXPECT_EQ(r.table.groups[1].above, 2);
    EXPECT_NEAR(r.chiSquare, 4.0, 1e-12);  // R: chisq.test(matrix(c(0,2,2,0),2), correct = FALSE)
  }
}

}  // namespace

namespace {

TEST(AssociationMatrix, FooterCodesAndStarsByProbability) {
  for (int code = 1; code <= 9; ++code)
    EXPECT_EQ(procedures::hasProbabilityFooter(code),
              code == 1 || code == 2 || code == 3 || code == 8 || code == 9)
        << code;
  testing_support::AnalysisFixture fx{{"A"}};
  struct Case {
    double p;
    const char* stars;
  };
  // Somers' D keeps its stars although it has no footer; gamma's blank
  // probability is never below .05.
  for (const Case& c : std::vector<Case>{{0.0009, "***"},
                                         {0.001, "** "},
                                         {0.0099, "** "},
                                         {0.01, "*  "},
                                         {0.0499, "*  "},
                                         {0.05, ""},
                                         {core::blankValue, ""}}) {
    procedures::AssociationCell cell{0.5, c.p, 10};
    const auto stars = procedures::associationPieces(*fx.st, false, cell);
    const std::string starCode = *c.stars ? std::string(c.stars) : report::codedBlanks(3);
    EXPECT_EQ(stars.value, "   .5000" + starCode) << c.p;
    const auto exact = procedures::associationPieces(*fx.st, true, cell);
    EXPECT_EQ(exact.value, "   .5000" + report::codedBlanks(3)) << c.p;
    EXPECT_EQ(exact.cases, report::codedBlanks(4) + "(   10)");
  }
  const auto undefined = procedures::associationPieces(*fx.st, false, {});
  EXPECT_EQ(undefined.value, report::codedBlanks(3) + "." + report::codedBlanks(7));
  EXPECT_EQ(undefined.probability, report::codedBlanks(4) + "P= ." + report::codedBlanks(3));
}

}  // namespace
