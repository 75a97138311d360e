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

// The quantile against qt over levels from the centre to the far tail and df
// from 1 to a million, to 1e-10 relative, from either tail. Table by R 4.2.2:
//   ps <- c(0.55, 0.75, 0.9, 0.95, 0.975, 0.99, 0.995, 0.999, 0.9995, 0.99995)
//   dfs <- c(1:10, 12, 15, 20, 25, 30, 50, 100, 1000, 1e4, 1e5, 1e6)
//   for (df in dfs) cat(sprintf("{%d, {%s}},\n", as.integer(df),
//                               paste(sprintf("%.17g", qt(ps, df)), collapse = ", ")))
TEST(TQuantile, AgreesWithRFromOneToAMillionDegreesOfFreedom) {
  const double levels[] = {0.55, 0.75, 0.9, 0.95, 0.975, 0.99, 0.995, 0.999, 0.9995, 0.99995};
  const struct {
    int32_t df;
    double t[10];
  } rows[] = {
      {1,
       {0.15838444032453658, 1, 3.0776835371752544, 6.3137515146750376,
        12.706204736174694, 31.820515953773928, 63.656741162871526,
        318.30883898555015, 636.6192487687897, 6366.1976713166368}},
      {2,
       {0.14213381090374075, 0.81649658092772592, 1.8856180831641269, 2.9199855803537238,
        4.3026527297494619, 6.9645567342832706, 9.9248432009182892,
        22.327124770119866, 31.599054576445365, 99.992499843750039}},
      {3,
       {0.13659819935369907, 0.76489232840434518, 1.6377443536962091, 2.3533634348018246,
        3.1824463052837078, 4.5407028585681317, 5.8409093097333544,
        10.214531852407383, 12.923978636687961, 28.000130010949999}},
      {4,
       {0.13383036711194357, 0.74069708411268265, 1.5332062740589429, 2.131846786326649,
        2.7764451051977934, 3.7469473879791955, 4.6040948713499921,
        7.1731822197823076, 8.6103015813795221, 15.544100581546111}},
      {5,
       {0.13217517523168734, 0.72668684380042292, 1.4758840488244804, 2.0150483733330224,
        2.5705818356363137, 3.3649299989072174, 4.0321429835552287,
        5.8934295313560083, 6.8688266258812734, 11.177710070278865}},
      {6,
       {0.13107565311572655, 0.7175581964914125, 1.4397557472651485, 1.9431802805153024,
        2.4469118511449688, 3.1426684032909824, 3.7074280213247786,
        5.2076262387253625, 5.9588161788188847, 9.0823463272941716}},
      {7,
       {0.1302927965917775, 0.71114177808178658, 1.4149239276505086, 1.8945786050900062,
        2.3646242515927844, 2.9979515668685273, 3.4994832973504932,
        4.7852896286383331, 5.4078825208618291, 7.8845842624167393}},
      {8,
       {0.12970727155471773, 0.7063866126448386, 1.3968153097438651, 1.8595480375308966,
        2.3060041352041658, 2.8964594477096215, 3.3553873313333953,
        4.5007909337237235, 5.0413054333734566, 7.1200038827346486}},
      {9,
       {0.12925293215183101, 0.70272214675132627, 1.3830287383966324, 1.8331129326562365,
        2.2621571627982049, 2.8214379250258075, 3.2498355415921254,
        4.296805662729918, 4.7809125859312189, 6.5936825839448803}},
      {10,
       {0.12889018929327387, 0.69981206131243168, 1.3721836411103356, 1.8124611228116756,
        2.2281388519862739, 2.7637694581126957, 3.16927267261695,
        4.1437004940465894, 4.5868938587027079, 6.2110508912907472}},
      {12,
       {0.12834738079561137, 0.6954828655117925, 1.356217334023206, 1.7822875556493196,
        2.1788128296672284, 2.6809979931209136, 3.0545395893929013,
        3.9296332646264909, 4.3177912836062475, 5.6944657932706422}},
      {15,
       {0.12780625811073057, 0.69119694895849015, 1.340605607850456, 1.7530503556925727,
        2.1314495455597751, 2.6024802950111221, 2.9467128834752385,
        3.7328344253108994, 4.0727651959038456, 5.2390882117541553}},
      {20,
       {0.12726695668460683, 0.68695449644880358, 1.3253407069850467, 1.7247182429207868,
        2.0859634472658648, 2.5279770027415736, 2.8453397097861082,
        3.5518083432033327, 3.849516274930874, 4.8373011529097116}},
      {25,
       {0.12694430684091185, 0.68442996490427044, 1.3163450726738706, 1.7081407612518993,
        2.0595385527532977, 2.4851071754107625, 2.7874358136769706,
        3.4501887269730638, 3.7251439497286927, 4.6191352349340677}},
      {30,
       {0.12672961313207365, 0.68275569332129227, 1.3104150253913955, 1.6972608865939569,
        2.0422724563012378, 2.4572615424005915, 2.7499956535672254,
        3.3851848668293054, 3.6459586350420627, 4.482417175409787}},
      {50,
       {0.12630123999765927, 0.67942820032634565, 1.2987136941948099, 1.6759050251630969,
        2.0085591121007607, 2.4032719166741714, 2.6777932709408439,
        3.261409055798318, 3.4960128818111751, 4.2283098668458443}},
      {100,
       {0.12598088204153973, 0.67695104301147091, 1.2900747613465124, 1.6602343260853394,
        1.9839715185235516, 2.3642173662384813, 2.6258905214380182,
        3.1737394937387822, 3.3904913111642636, 4.0533367012015473}},
      {1000,
       {0.12569326251871649, 0.67473516460700933, 1.2823987214609247, 1.6463788172854634,
        1.9623390808264076, 2.3300826747555128, 2.5807546980659501,
        3.098402163912922, 3.3002826484239436, 3.9063437367014076}},
      {10000,
       {0.12566453803858182, 0.67451428448359241, 1.2816362297304777, 1.6450060180692418,
        1.9602012398906257, 2.3267208386694751, 2.5763210466685278,
        3.0910475160306117, 3.2914999659416351, 3.8921619835698613}},
      {100000,
       {0.12566166596959202, 0.6744922035532922, 1.2815600314493614, 1.6448688647849685,
        1.9599877075346088, 2.3263851653552678, 2.5758784699083743,
        3.0903138094272373, 3.2906240314119133, 3.8907488453857826}},
      {1000000,
       {0.12566137876648761, 0.67448999553108735, 1.2815524121299389, 1.644855150722039,
        1.9599663568141066, 2.3263516031208047, 2.5758342201053335,
        3.0902404563165193, 3.2905364612487213, 3.8906075818030916}},
  };
  for (const auto& r : rows)
    for (int i = 0; i < 10; ++i) {
      EXPECT_TRUE(closeTo(numeric::tQuantile(levels[i], r.df), r.t[i], 0, 1e-10))
          << "p = " << levels[i] << ", df = " << r.df;
      EXPECT_TRUE(closeTo(numeric::tQuantile(1 - levels[i], r.df), r.t[i], 0, 1e-10))
          << "p = " << 1 - levels[i] << ", df = " << r.df;
    }
  EXPECT_EQ(numeric::tQuantile(0.975, 0), core::blankValue);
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
  // Two cases leave no degrees of freedom: not a number, but "not there"; and
  // two distinct points always give r = 1 or -1, which is no evidence either
  // (limit: three cases with a perfect r are significant, two are not).
  for (double r : {0.5, 1.0, -1.0}) {
    EXPECT_EQ(numeric::correlationProbability(r, 2), core::blankValue) << r;
    EXPECT_EQ(numeric::correlationProbabilityOfPairs(r, 2), core::blankValue) << r;
  }
  EXPECT_EQ(numeric::correlationProbability(1.0, 3), 0.0);
  EXPECT_EQ(numeric::correlationProbabilityOfPairs(-1.0, 3), 0.0);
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
