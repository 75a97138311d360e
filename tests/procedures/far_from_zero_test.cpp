// Data far from zero: sums of squares, F, the line and r keep the digits the
// doubles hold of the spread, and a column of one repeated value has no
// variation whatever its representation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "../support/value_stores.h"
#include "procedures/correlation_matrix.h"
#include "procedures/means_oneway.h"
#include "procedures/pair_coefficient.h"
#include "procedures/regression.h"
#include "procedures/t_test.h"

namespace {

constexpr double blank = core::blankValue;

using testing_support::storeOfPairs;

// By hand (and R: summary(aov(y ~ factor(g))) on y = 1..6, g = 1,1,1,2,2,2):
// SSB 13.5, SSW 4, SST 17.5, F 13.5; moving y up by 1e6 changes none of them.
TEST(FarFromZero, OnewayOfTheWorkedExampleMovedUp) {
  for (double shift : {0.0, 1e6, 1e9, 1e12}) {
    const procedures::OneWayResults r = procedures::computeOneWay(
        storeOfPairs({{1, shift + 1}, {1, shift + 2}, {1, shift + 3}, {2, shift + 4}, {2, shift + 5},
                 {2, shift + 6}}),
        {}, 0);
    EXPECT_DOUBLE_EQ(r.ssBetween, 13.5) << shift;
    EXPECT_DOUBLE_EQ(r.ssWithin, 4) << shift;
    EXPECT_DOUBLE_EQ(r.ssTotal, 17.5) << shift;
    EXPECT_DOUBLE_EQ(r.f, 13.5) << shift;
  }
}

// One-way designs of the accuracy suites' shape: k groups of n replicates,
// every value an offset plus tenths. Group g has the centre c = 12 + g mod 3
// tenths: its first value is c, then c - 1 and c + 1 alternate, so its mean is
// c exactly. The reference is exact integer arithmetic on the tenths m:
//   SSB = (k * sum_g S_g^2 - S^2) / (k n 100),  SSW = (n * sum m^2 - sum_g S_g^2) / (n 100).
// A double near 1e12 holds a tenth only to 2^-13 (about 4 digits of the spread
// of .1): there the results must keep 3 significant digits of the exact ones,
// and agree to 1e-9 with the same formulas over the doubles actually held
// (integers in units of 2^-13 once the offset is taken away).
TEST(FarFromZero, OnewayAccuracySuites) {
  struct Design {
    int k, n;
  };
  for (const Design d : {Design{9, 21}, Design{9, 201}, Design{9, 2001}, Design{2, 21},
                         Design{5, 201}}) {
    for (double offset : {0.0, 1e6, 1e12}) {
      core::ValueStore s;
      int64_t sumTenths = 0, sumSquaresTenths = 0, sumGroupSquares = 0;
      __int128 heldS = 0, heldSq = 0, heldGroupSquares = 0;  // units of 2^-13 over the offset
      for (int g = 1; g <= d.k; ++g) {
        const int c = 12 + g % 3;
        int64_t groupTenths = 0;
        __int128 groupHeld = 0;
        for (int i = 0; i < d.n; ++i) {
          const int m = i == 0 ? c : (i % 2 == 1 ? c - 1 : c + 1);
          const double value = offset + m / 10.0;
          s.entries.push_back({double(g), value});
          groupTenths += m;
          sumSquaresTenths += int64_t(m) * m;
          const __int128 q = __int128(std::llround((value - offset) * 8192));
          groupHeld += q;
          heldSq += q * q;
        }
        sumTenths += groupTenths;
        sumGroupSquares += groupTenths * groupTenths;
        heldS += groupHeld;
        heldGroupSquares += groupHeld * groupHeld;
      }
      const double kn = double(d.k) * d.n;
      const double ssb = double(d.k * sumGroupSquares - sumTenths * sumTenths) / (kn * 100);
      const double ssw = double(d.n * sumSquaresTenths - sumGroupSquares) / (d.n * 100.0);
      const double unit2 = 8192.0 * 8192.0;
      const double heldSsb = double(d.k * heldGroupSquares - heldS * heldS) / (kn * unit2);
      const double heldSsw = double(d.n * heldSq - heldGroupSquares) / (d.n * unit2);
      const double heldF = (heldSsb / (d.k - 1)) / (heldSsw / (kn - d.k));

      const procedures::OneWayResults r = procedures::computeOneWay(s, {}, 0);
      const double exactTolerance = offset >= 1e12 ? 1e-3 : 1e-8;
      EXPECT_NEAR(r.ssBetween, ssb, exactTolerance * ssb) << d.k << "x" << d.n << " at " << offset;
      EXPECT_NEAR(r.ssWithin, ssw, exactTolerance * ssw) << d.k << "x" << d.n << " at " << offset;
      if (offset >= 1e12) {
        EXPECT_NEAR(r.ssBetween, heldSsb, 1e-9 * heldSsb) << d.k << "x" << d.n;
        EXPECT_NEAR(r.ssWithin, heldSsw, 1e-9 * heldSsw) << d.k << "x" << d.n;
        EXPECT_NEAR(r.f, heldF, 1e-9 * heldF) << d.k << "x" << d.n;
      }
      EXPECT_NEAR(r.ssTotal, r.ssBetween + r.ssWithin, 1e-9 * r.ssTotal);
    }
  }
}

// x = 100001..100006, y = 1e6 + (2.1, 3.9, 6.2, 7.8, 10.1, 12.2). By hand over
// the centred values (x - 3.5 = -2.5 .. 2.5, y mean 7.05 over 1e6): ssX 17.5,
// spXY 35.35, ssY 71.535; b = 2.02, a = 1000007.05 - 2.02 * 100003.5 =
// 797999.98; regression SS 35.35^2 / 17.5 = 71.407, residual SS .128,
// SE b = sqrt(.128 / 4 / 17.5) = .04276180. R's lm(y ~ x) on the unmoved
// y - 1e6 ~ x - 1e5 gives the same b, SE b and sums of squares.
TEST(FarFromZero, RegressionLineAndSums) {
  const core::ValueStore s = storeOfPairs({{100001, 1000002.1}, {100002, 1000003.9}, {100003, 1000006.2},
                                      {100004, 1000007.8}, {100005, 1000010.1}, {100006, 1000012.2}});
  const procedures::RegressionSums sums = procedures::accumulateRegression(s);
  EXPECT_NEAR(sums.ssX, 17.5, 1e-9);
  EXPECT_NEAR(sums.spXY, 35.35, 1e-8);
  EXPECT_NEAR(sums.ssY, 71.535, 1e-8);
  EXPECT_NEAR(sums.slope, 2.02, 1e-9);
  EXPECT_NEAR(sums.intercept, 797999.98, 1e-4);
  const procedures::RegressionResults res = procedures::computeRegression(s, sums, {});
  EXPECT_NEAR(res.ssRegression, 71.407, 1e-8);
  EXPECT_NEAR(res.ssResidual, 0.128, 1e-8);
  EXPECT_NEAR(res.seSlope, 0.0427618, 1e-7);
}

// A column that repeats one value has no variation, though its mean as a
// double may not be that value (seven times .1 over 7 is not .1): no r, no
// line, no t. Beside it, 1..7.
TEST(FarFromZero, RepeatedValueHasNoVariation) {
  for (double value : {0.1, 1e12 + 0.1, -3.7}) {
    std::vector<std::pair<double, double>> pairs;
    for (int i = 1; i <= 7; ++i) pairs.push_back({double(i), value});
    const core::ValueStore s = storeOfPairs(pairs);
    EXPECT_EQ(procedures::accumulateRegression(s).r, blank) << value;
    EXPECT_EQ(procedures::pearsonOfStore(s), blank) << value;
    procedures::CorrelationCell cell;
    for (auto [x, y] : pairs) procedures::addPair(cell, x, y);
    EXPECT_EQ(procedures::cellCorrelation(cell, true, true).r, blank) << value;
    // Groups 1 and 2 of X, each with the repeated value: no variance to test.
    const procedures::TTestResults t =
        procedures::computeTTest(storeOfPairs({{1, value}, {1, value}, {2, value}, {2, value}}), true, 1, 2, 2);
    EXPECT_EQ(t.t, blank) << value;
    EXPECT_EQ(t.records[1].variance, 0) << value;
  }
}

// r of dyadic data is the same however far they are moved: the sums are
// exact. Hand: x 1..5, y 2, 1, 4, 3, 5: ssX 10, ssY 10, spXY 8, r .8.
TEST(FarFromZero, CorrelationOfMovedData) {
  for (double shift : {0.0, 1e6, 1e9, 1e12}) {
    const std::vector<std::pair<double, double>> pairs = {
        {shift + 1, shift + 2}, {shift + 2, shift + 1}, {shift + 3, shift + 4},
        {shift + 4, shift + 3}, {shift + 5, shift + 5}};
    procedures::CorrelationCell cell;
    for (auto [x, y] : pairs) procedures::addPair(cell, x, y);
    EXPECT_DOUBLE_EQ(procedures::cellCorrelation(cell, true, true).r, 0.8) << shift;
    EXPECT_DOUBLE_EQ(procedures::pearsonOfStore(storeOfPairs(pairs)), 0.8) << shift;
    EXPECT_NEAR(procedures::accumulateRegression(storeOfPairs(pairs)).r, 0.8, 1e-11) << shift;
  }
}

}  // namespace
