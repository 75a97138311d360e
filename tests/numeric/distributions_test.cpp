// Tail probabilities and quantiles against R 4.2.2 (pnorm, qnorm, qt, pt, pf,
// pchisq, cor.test, and stats' own Kolmogorov limit, 1 - .Call(stats:::C_pKS2,
// lambda, 1e-12)), printed to 10 significant digits by Rscript. Each tolerance is
// the accuracy the approximation used here reaches, not the tool's.
#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/program_state.h"
#include "numeric/distributions.h"
#include "tolerance.h"

namespace {

using numeric_test::closeTo;

// Abramowitz and Stegun 26.2.17: absolute error below 7.5e-8.
TEST(NormalUpperTail, AgainstR) {
  const struct {
    double z, q;
  } cases[] = {{0, 0.5},
               {0.5, 3.0853753873e-01},
               {1, 1.5865525393e-01},
               {1.5, 6.6807201269e-02},
               {1.96, 2.4997895148e-02},
               {2.5, 6.2096653258e-03},
               {3, 1.3498980316e-03},
               {4, 3.1671241833e-05},
               {5, 2.8665157188e-07}};
  for (const auto& c : cases)
    EXPECT_TRUE(closeTo(numeric::normalUpperTail(c.z), c.q, 7.5e-8, 0)) << "z = " << c.z;
}

// Abramowitz and Stegun 26.2.22: absolute error below 3e-3. Either tail gives the
// same non-negative deviate.
TEST(NormalDeviate, AgainstR) {
  const struct {
    double p, z;
  } cases[] = {{0.5, 0.0},          {0.6, 0.2533471031},  {0.9, 1.2815515655},
               {0.95, 1.6448536270}, {0.975, 1.9599639845}, {0.99, 2.3263478740},
               {0.995, 2.5758293035}, {0.999, 3.0902323062}, {0.05, 1.6448536270},
               {0.01, 2.3263478740}, {1e-6, 4.7534243088}};
  for (const auto& c : cases) {
    const double z = numeric::normalDeviate(c.p);
    EXPECT_TRUE(closeTo(z, c.z, 3e-3, 0)) << "p = " << c.p;
    EXPECT_GE(z, 0.0) << "p = " << c.p;
  }
}

// From 7 degrees of freedom the quantile comes from Odeh and Evans' deviate and a
// correction for df. Against qt that correction is good to 1e-3 relative up to the
// two-sided 5% point, 3.3e-3 at 1% and 8e-3 at 0.1% with 7 df, and closes in as df
// grows (below 1.2e-4 at 1% from 30 df on); each row carries its own bound.
TEST(TQuantile, SevenOrMoreDegreesOfFreedomAgainstR) {
  const struct {
    double p;
    int16_t df;
    double t, relTol;
  } cases[] = {
      {0.9, 7, 1.41492393, 1e-3},     {0.975, 7, 2.36462425, 1e-3},
      {0.025, 7, 2.36462425, 1e-3},   {0.995, 7, 3.49948330, 3.3e-3},
      {0.9995, 7, 5.40788252, 8e-3},  {0.95, 10, 1.81246112, 1e-4},
      {0.995, 10, 3.16927267, 1.3e-3}, {0.9, 15, 1.34060561, 1.1e-4},
      {0.975, 15, 2.13144955, 1.4e-4}, {0.9995, 15, 4.07276520, 1.2e-3},
      {0.9, 30, 1.31041503, 3e-5},    {0.95, 30, 1.69726089, 3e-6},
      {0.975, 30, 2.04227246, 3e-5},  {0.995, 30, 2.74999565, 1.2e-4},
      {0.9995, 30, 3.64595864, 2.3e-4}, {0.975, 60, 2.00029782, 6e-6},
      {0.995, 120, 2.61742115, 6e-6}, {0.9, 1000, 1.28239872, 1e-7},
      {0.975, 1000, 1.96233908, 1e-7}, {0.9995, 1000, 3.30028265, 2e-7},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(closeTo(numeric::tQuantile(c.p, c.df), c.t, 0, c.relTol))
        << "p = " << c.p << ", df = " << c.df;
  EXPECT_NEAR(numeric::tQuantile(0.975, 30), 2.0423, 0.00005);
}

// Below 7 degrees of freedom: the table at the two-sided 5% point, the inverted t
// tail elsewhere (to 5 significant digits against qt). A 99% interval with 5 df
// must use 4.032, not the 5% table entry 2.571.
TEST(TQuantile, FewDegreesOfFreedom) {
  const double table[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447};
  for (int16_t df = 1; df <= 6; ++df) {
    EXPECT_NEAR(numeric::tQuantile(0.975, df), table[df - 1], 1e-9) << "df = " << df;
    EXPECT_NEAR(numeric::tQuantile(0.025, df), table[df - 1], 1e-9) << "df = " << df;
  }
  const struct {
    double p;
    int16_t df;
    double t;
  } cases[] = {
      {0.9, 1, 3.07768354},   {0.95, 1, 6.31375151}, {0.995, 1, 63.65674116},
      {0.005, 1, 63.65674116}, {0.95, 2, 2.91998558}, {0.99, 2, 6.96455673},
      {0.9, 3, 1.63774435},   {0.995, 3, 5.84090931}, {0.95, 4, 2.13184679},
      {0.99, 4, 3.74694739},  {0.9, 5, 1.47588405},  {0.995, 5, 4.03214298},
      {0.005, 5, 4.03214298}, {0.95, 6, 1.94318028}, {0.99, 6, 3.14266840},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(closeTo(numeric::tQuantile(c.p, c.df), c.t, 0, 1e-5))
        << "p = " << c.p << ", df = " << c.df;
  EXPECT_NEAR(numeric::tQuantile(0.995, 5), 4.032, 0.0005);
}

// pt(t, df, lower.tail = FALSE); the incomplete beta stops at 3e-7 relative change.
TEST(StudentTOneTailed, AgainstR) {
  const struct {
    double t, df, p;
  } cases[] = {
      {0.5, 1, 3.5241638235e-01},   {1, 1, 2.5e-01},            {10, 1, 3.1725517431e-02},
      {1, 2, 2.1132486541e-01},     {3, 2, 4.7732983133e-02},   {10, 2, 4.9262285117e-03},
      {0.5, 5, 3.1914943582e-01},   {2, 5, 5.0969739415e-02},   {5, 5, 2.0523579900e-03},
      {10, 5, 8.5473787871e-05},    {1, 10, 1.7044656615e-01},  {3, 10, 6.6718275113e-03},
      {10, 10, 7.9477658780e-07},   {0.5, 30, 3.1036150244e-01}, {2, 30, 2.7312522481e-02},
      {5, 30, 1.1648342734e-05},    {10, 30, 2.2876257041e-11}, {1, 100, 1.5986207789e-01},
      {3, 100, 1.7039576717e-03},   {5, 100, 1.2250867068e-06},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(closeTo(numeric::studentTOneTailed(c.t, c.df), c.p, 1e-12, 1e-6))
        << "t = " << c.t << ", df = " << c.df;
    EXPECT_EQ(numeric::studentTOneTailed(-c.t, c.df), numeric::studentTOneTailed(c.t, c.df));
  }
  EXPECT_NEAR(numeric::studentTOneTailed(0, 7), 0.5, 1e-12);
}

// pt(|r| sqrt((n - 2) / (1 - r^2)), n - 2, lower.tail = FALSE).
TEST(CorrelationProbability, AgainstR) {
  const struct {
    double r;
    int16_t n;
    double p;
  } cases[] = {
      {0.1, 3, 4.6811571957e-01},  {-0.3, 3, 4.0301331598e-01},    {0.9, 3, 1.4356629313e-01},
      {0.5, 5, 1.9550110948e-01},  {0.999999, 5, 6.0021078744e-10}, {0.1, 10, 3.9171220312e-01},
      {-0.3, 10, 1.9984573438e-01}, {0.9, 10, 1.9357812500e-04},   {-0.3, 30, 5.3622974029e-02},
      {0.5, 30, 2.4499668335e-03}, {0.1, 100, 1.6110868152e-01},   {0.5, 100, 5.9024601352e-08},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(closeTo(numeric::correlationProbability(c.r, c.n), c.p, 1e-12, 1e-6))
        << "r = " << c.r << ", n = " << c.n;
    EXPECT_TRUE(closeTo(numeric::correlationProbabilityOfPairs(c.r, c.n), c.p, 1e-12, 1e-6))
        << "pairs: r = " << c.r << ", n = " << c.n;
  }
}

TEST(CorrelationProbability, PerfectAndDegenerateCorrelations) {
  const double small = numeric::correlationProbability(0.999999, 10);
  EXPECT_GT(small, 0.0);
  EXPECT_LT(small, 1e-20);
  for (double r : {1.0, -1.0, 1.0000000000000002}) {
    EXPECT_EQ(numeric::correlationProbability(r, 10), 0.0) << r;
    EXPECT_EQ(numeric::correlationProbabilityOfPairs(r, 10), 0.0) << r;
  }
  // Two cases leave no degrees of freedom: not a number, but "not there".
  EXPECT_EQ(numeric::correlationProbability(0.5, 2), core::blankValue);
  EXPECT_EQ(numeric::correlationProbabilityOfPairs(0.5, 2), core::blankValue);
}

// pf(F, df1, df2, lower.tail = FALSE).
TEST(FProbability, AgainstR) {
  const struct {
    double f, df1, df2, p;
  } cases[] = {
      {0.5, 1, 1, 6.0817344797e-01},   {10, 1, 1, 1.9498222904e-01},  {1, 1, 10, 3.4089313230e-01},
      {10, 1, 10, 1.0119559735e-02},   {0.5, 2, 5, 6.3393814526e-01}, {4, 2, 5, 9.1741667596e-02},
      {2, 3, 20, 1.4643880309e-01},    {10, 3, 20, 3.0940546351e-04}, {1, 5, 5, 0.5},
      {4, 5, 5, 7.7188625242e-02},     {0.5, 10, 30, 8.7636126307e-01}, {4, 10, 30, 1.5169284336e-03},
      {10, 10, 30, 4.1052783853e-07},  {1, 20, 100, 4.6920895982e-01}, {2, 20, 100, 1.3280421314e-02},
      {4, 20, 100, 1.8625143834e-06},  {2, 4, 200, 9.5954040552e-02},  {10, 4, 200, 2.1331923135e-07},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(closeTo(numeric::fProbability(c.f, c.df1, c.df2), c.p, 1e-10, 1e-6))
        << "F = " << c.f << ", df = " << c.df1 << ", " << c.df2;
  EXPECT_EQ(numeric::fProbability(0, 3, 20), 1.0);
  EXPECT_EQ(numeric::fProbability(-2, 3, 20), 1.0);
}

// pchisq(chi2, df, lower.tail = FALSE), both the series and the fraction branch.
TEST(ChiSquareUpperTail, AgainstR) {
  const struct {
    double df, chi2, p;
  } cases[] = {
      {1, 0.1, 7.5182963405e-01},   {1, 1, 3.1731050786e-01},    {1, 3.841, 5.0013683764e-02},
      {1, 10, 1.5654022580e-03},    {1, 50, 1.5374597944e-12},   {2, 1, 6.0653065971e-01},
      {2, 5, 8.2084998624e-02},     {2, 20, 4.5399929762e-05},   {3, 0.1, 9.9183742373e-01},
      {3, 3.841, 2.7915302626e-01}, {3, 120, 7.7167903556e-26},  {5, 5, 4.1588018700e-01},
      {5, 20, 1.2497305630e-03},    {10, 1, 9.9982788437e-01},   {10, 10, 4.4049328507e-01},
      {10, 50, 2.6690834249e-07},   {30, 20, 9.1654152707e-01},  {30, 50, 1.2402060719e-02},
      {30, 120, 1.0202758541e-12},  {100, 50, 9.9999304669e-01}, {100, 120, 8.4406681094e-02},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(closeTo(numeric::chiSquareUpperTail(c.chi2, c.df), c.p, 1e-11, 1e-8))
        << "df = " << c.df << ", chi2 = " << c.chi2;
  EXPECT_EQ(numeric::chiSquareUpperTail(0, 2), 1.0);
}

// Q_KS(lambda) from R's limiting distribution. The series stops once a term falls
// below a thousandth of the one before, which leaves about 1e-9 relative.
TEST(KsProbability, AgainstR) {
  const struct {
    double lambda, q;
  } cases[] = {{0.3, 9.9999069420e-01},   {0.5, 9.6394524366e-01}, {0.8, 5.4414241157e-01},
               {1, 2.6999967168e-01},     {1.224, 9.9925577506e-02}, {1.36, 4.9485876755e-02},
               {1.628, 9.9755224312e-03}, {2, 6.7092525578e-04},   {3, 3.0459959444e-08}};
  for (const auto& c : cases)
    EXPECT_TRUE(closeTo(numeric::ksProbability(c.lambda), c.q, 1e-12, 1e-8))
        << "lambda = " << c.lambda;
  EXPECT_NEAR(numeric::ksProbability(0.1), 1.0, 1e-9);
  // Too small a lambda for the series to settle in 100 terms.
  EXPECT_EQ(numeric::ksProbability(0.01), 1.0);
}

// The counts and the one-tailed p (half the two-sided p of cor.test(x, y, method =
// "kendall", exact = FALSE, continuity = FALSE)) come from R for three samples:
// x = 1,2,2,3,3,3,4,5,5,6, y = 2,1,3,3,5,4,6,6,8,7; x = 1..8, y = 2,1,4,3,6,5,8,7;
// x = 1,1,1,2,2,2,3,3,3,3,1,2, y = 1,2,3,1,2,3,3,3,2,1,1,3. The counts of the first
// were also checked by hand.
TEST(ConcordanceSignificance, AgainstR) {
  const struct {
    numeric::ConcordanceCounts counts;
    int32_t n;
    double p;
  } cases[] = {
      {{36, 2, 5, 2, 2, 0}, 10, 8.5674071753e-04},
      {{24, 4, 0, 0, 0, 0}, 8, 6.6737879634e-03},
      {{21, 11, 18, 19, 24, 30}, 12, 2.1701454061e-01},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(closeTo(numeric::concordanceSignificance(c.counts, c.n), c.p, 1e-7, 0))
        << "n = " << c.n;
  // Five cases all tied on both variables: no variance, so no probability.
  EXPECT_EQ(numeric::concordanceSignificance({0, 0, 10, 10, 20, 20}, 5), core::blankValue);
  EXPECT_EQ(numeric::concordanceSignificance({1, 0, 0, 0, 0, 0}, 2), core::blankValue);
}

}  // namespace

// Degrees of freedom and counts beyond 16 bits, as a million-case file gives
// (R 4.2.2: qt(0.975, 40000), qt(0.995, 1e5), and pt(r*sqrt((n-2)/(1-r^2)), n-2,
// lower.tail = FALSE) for r = 0.01, n = 1e5 and r = 0.005, n = 1e6).
TEST(WideCounts, QuantilesAndCorrelationProbabilitiesPast32767) {
  EXPECT_NEAR(numeric::tQuantile(0.975, 40000), 1.96002329308, 2e-4);
  EXPECT_NEAR(numeric::tQuantile(0.995, 100000), 2.57587846991, 2e-4);
  EXPECT_TRUE(closeTo(numeric::correlationProbability(0.01, 100000), 7.82594872639e-4, 0, 1e-5));
  EXPECT_TRUE(closeTo(numeric::correlationProbabilityOfPairs(0.01, 100000), 7.82594872639e-4, 0, 1e-5));
  EXPECT_TRUE(closeTo(numeric::correlationProbability(0.005, 1000000), 2.86614405645e-7, 0, 1e-4));
}
