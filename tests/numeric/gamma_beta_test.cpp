// Log-gamma, incomplete beta and incomplete gamma against R 4.2.2 (lgamma, pbeta, pgamma, beta), values printed
// to 10-12 significant digits by Rscript. Tolerances are what each approximation
// reaches: Lanczos' log-gamma about 1e-10, the continued fractions stop at 3e-7
// relative change, and results are held to 40 significant bits.
#include <gtest/gtest.h>

#include "numeric/gamma_beta.h"
#include "tolerance.h"

namespace {

using numeric_test::closeTo;

TEST(LnGamma, AgainstR) {
  const struct {
    double x, expected;
  } cases[] = {{0.1, 2.252712651734},  {0.5, 0.572364942925}, {1, 0.0},
               {1.5, -0.120782237635}, {2, 0.0},              {3.7, 1.428072326665},
               {10, 12.801827480081},  {100, 359.134205369575}, {1000, 5905.220423209181}};
  for (const auto& c : cases)
    EXPECT_TRUE(closeTo(numeric::lnGamma(c.x), c.expected, 2e-10, 1e-12)) << "x = " << c.x;
}

TEST(IncompleteBeta, AgainstR) {
  const struct {
    double a, b, x, expected;
  } cases[] = {
      {0.5, 0.5, 0.01, 6.3768560859e-02}, {0.5, 0.5, 0.2, 2.9516723530e-01},
      {0.5, 0.5, 0.5, 5.0000000000e-01},  {0.5, 0.5, 0.99, 9.3623143914e-01},
      {1, 1, 0.2, 2.0000000000e-01},      {2, 3, 0.01, 5.9203000000e-04},
      {2, 3, 0.5, 6.8750000000e-01},      {2, 3, 0.99, 9.9999603000e-01},
      {5, 0.5, 0.01, 2.4712578086e-11},   {5, 0.5, 0.2, 8.6302161532e-05},
      {5, 0.5, 0.8, 1.4492760540e-01},    {5, 0.5, 0.99, 7.5715810910e-01},
      {0.5, 15, 0.01, 4.1393503522e-01},  {0.5, 15, 0.2, 9.8972017947e-01},
      {10, 10, 0.01, 8.5091047329e-16},   {10, 10, 0.2, 1.5791205492e-03},
      {10, 10, 0.8, 9.9842087945e-01},    {30, 2, 0.01, 3.0700000000e-59},
      {30, 2, 0.5, 1.4901161194e-08},     {30, 2, 0.8, 8.6655802750e-03},
      {30, 2, 0.99, 9.6161048540e-01},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(closeTo(numeric::incompleteBeta(c.x, c.a, c.b), c.expected, 1e-9, 1e-6))
        << "a = " << c.a << ", b = " << c.b << ", x = " << c.x;
}

TEST(IncompleteBeta, EndsOfTheInterval) {
  for (double a : {0.5, 3.0, 40.0}) {
    EXPECT_EQ(numeric::incompleteBeta(0, a, 2.5), 0.0);
    EXPECT_EQ(numeric::incompleteBeta(1, a, 2.5), 1.0);
  }
}

// Reference: pbeta(x, a, b) * a * beta(a, b) / (x^a (1 - x)^b) in R, the value the
// fraction stands for where it is used (x below (a + 1) / (a + b + 2)).
TEST(BetaContinuedFraction, AgainstR) {
  const struct {
    double a, b, x, expected;
  } cases[] = {
      {2, 3, 0.05, 1.0900519998},    {2, 3, 0.3, 1.8804664723},   {0.5, 0.5, 0.05, 1.0347264702},
      {0.5, 0.5, 0.3, 1.2648776124}, {10, 10, 0.2, 1.5547010900}, {10, 10, 0.3, 2.1126827026},
      {5, 0.5, 0.3, 1.3816969731},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(closeTo(numeric::betaContinuedFraction(c.x, c.a, c.b), c.expected, 0, 1e-6))
        << "a = " << c.a << ", b = " << c.b << ", x = " << c.x;
}

// pgamma(x, a) for the series (x < a + 1) and pgamma(x, a, lower.tail = FALSE) for
// the continued fraction (x >= a + 1).
TEST(IncompleteGamma, SeriesAndContinuedFractionAgainstR) {
  const struct {
    double a, x, lower;
  } series[] = {
      {0.5, 0.1, 3.4527915398e-01}, {0.5, 0.5, 6.8268949214e-01},  {1, 0.5, 3.9346934029e-01},
      {2.5, 0.1, 8.8613878881e-04}, {2.5, 2.5, 5.8411981300e-01},  {10, 0.1, 2.5163478068e-17},
      {10, 5, 3.1828057306e-02},    {10, 10, 5.4207028553e-01},    {50, 25, 6.9533052476e-06},
      {50, 50, 5.1880831547e-01},
  };
  for (const auto& c : series) {
    double gln = 0;
    EXPECT_TRUE(closeTo(numeric::gammaSeries(c.x, c.a, &gln), c.lower, 1e-12, 1e-9))
        << "a = " << c.a << ", x = " << c.x;
    EXPECT_EQ(gln, numeric::lnGamma(c.a));
  }
  const struct {
    double a, x, upper;
  } fraction[] = {
      {0.5, 1.5, 8.3264516664e-02}, {0.5, 20.5, 1.5222921963e-10}, {1, 2, 1.3533528324e-01},
      {1, 21, 7.5825604279e-10},    {2.5, 3.5, 2.2064030794e-01},  {2.5, 22.5, 1.4508771697e-08},
      {10, 11, 3.4051064247e-01},   {10, 30, 7.1217508628e-06},    {50, 51, 4.2560514048e-01},
      {50, 102, 4.1357707655e-09},
  };
  for (const auto& c : fraction)
    EXPECT_TRUE(closeTo(numeric::gammaContinuedFraction(c.x, c.a), c.upper, 1e-12, 1e-9))
        << "a = " << c.a << ", x = " << c.x;
  EXPECT_EQ(numeric::gammaSeries(0, 2), 0.0);
}

}  // namespace
