#include "numeric/distributions.h"

#include <array>
#include <cmath>

#include "core/constants.h"
#include "numeric/real48.h"
#include "numeric/gamma_beta.h"

namespace numeric {

namespace {

double tailOf(double p) { return 0.5 - std::fabs(p - 0.5); }

// The series of ln Gamma(x) - ((x - 1/2) ln x - x + ln(2 pi)/2), good to 1e-16
// from x = 15 on.
double stirlingRemainder(double x) {
  const double x2 = x * x;
  return (1.0 / 12 - (1.0 / 360 - (1.0 / 1260 - 1.0 / (1680 * x2)) / x2) / x2) / x;
}

// ln B(a, 1/2). For large a the two log-gammas are near equal and large, so
// their difference is taken from Stirling's series rather than by subtraction.
double lnBetaOfHalf(double a) {
  if (a < 15) return std::lgamma(a) + std::lgamma(0.5) - std::lgamma(a + 0.5);
  return std::lgamma(0.5) - a * std::log1p(0.5 / a) - 0.5 * std::log(a) + 0.5 +
         stirlingRemainder(a) - stirlingRemainder(a + 0.5);
}

// The continued fraction of I_x(a, b) (modified Lentz). Near x = 1 with a large
// its value hangs on 1 - x, so one rounding of x would cost as many digits as
// a has: it is carried in extended precision.
long double betaFraction(long double x, long double a, long double b) {
  constexpr long double tiny = 1e-300L;
  const long double qab = a + b, qap = a + 1, qam = a - 1;
  auto guard = [](long double v) { return std::fabs(v) < tiny ? tiny : v; };
  long double c = 1, d = 1 / guard(1 - qab * x / qap), h = d;
  for (int m = 1; m <= 100000; ++m) {
    const long double m2 = 2.0L * m;
    long double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
    d = 1 / guard(1 + aa * d);
    c = guard(1 + aa / c);
    h *= d * c;
    aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
    d = 1 / guard(1 + aa * d);
    c = guard(1 + aa / c);
    const long double step = d * c;
    h *= step;
    if (std::fabs(step - 1) <= 1e-18L) break;
  }
  return h;
}

// P(T > t) for t >= 0: half of I_x(df/2, 1/2) with x = df/(df + t^2), whose
// logarithms are formed without cancellation.
double studentUpperTail(double t, double df) {
  if (t == 0) return 0.5;
  const double a = 0.5 * df;
  const long double ratio = static_cast<long double>(t) * t / df;
  const long double x = 1 / (1 + ratio), y = ratio / (1 + ratio);  // y = 1 - x
  const double lnFront = -a * std::log1p(double(ratio)) + 0.5 * std::log(double(y)) - lnBetaOfHalf(a);
  if (x < (a + 1) / (a + 2.5))
    return 0.5 * std::exp(lnFront) * double(betaFraction(x, a, 0.5L)) / a;
  return 0.5 * (1 - 2 * std::exp(lnFront) * double(betaFraction(y, 0.5L, a)));
}

double studentDensity(double t, double df) {
  return std::exp(-lnBetaOfHalf(0.5 * df) - 0.5 * std::log(df) -
                  0.5 * (df + 1) * std::log1p(t * t / df));
}

// The t whose upper tail is q (0 < q <= 1/2): Newton's method on the tail,
// kept inside a bracket that bisection narrows whenever a step would leave it.
double invertStudentT(double q, double df) {
  if (q >= 0.5) return 0;
  double low = 0, high = 1;
  while (studentUpperTail(high, df) > q) {
    low = high;
    high *= 2;
  }
  double t = 0.5 * (low + high);
  for (int i = 0; i < 400; ++i) {
    const double tail = studentUpperTail(t, df);
    if (tail == q) return t;
    if (tail > q) low = t;
    else high = t;
    double next = t + (tail - q) / studentDensity(t, df);
    if (!(next > low && next < high)) next = 0.5 * (low + high);
    if (std::fabs(next - t) <= 4e-16 * t || high - low <= 4e-16 * high) return next;
    t = next;
  }
  return t;
}

}  // namespace

double normalUpperTail(double z) {
  const double t = 1 / (1 + 0.2316419 * z);
  return 0.3989422804 * std::exp(-z * z / 2) * t *
         (0.31938153 +
          t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
}

double normalDeviate(double p) {
  const double t = std::sqrt(-2 * std::log(tailOf(p)));
  return t - (0.27061 * t + 2.30753) / ((0.04481 * t + 0.99229) * t + 1);
}

double tQuantile(double p, int32_t df) {
  if (df < 1) return core::blankValue;
  return invertStudentT(tailOf(p), df);
}

double studentTOneTailed(double t, double df) {
  t = roundReal48(t);
  df = roundReal48(df);
  return roundReal48(0.5 * incompleteBeta(df / (df + t * t), 0.5 * df, 0.5));
}

double correlationProbability(double r, int32_t n) {
  // Two cases always lie on a line: their r of 1 has no degrees of freedom to
  // be tested by, so no probability.
  if (n < 3) return core::blankValue;
  const double ar = std::fabs(r);
  if (ar >= 1) return 0;
  const int df = n - 2;
  const double t = roundReal48(ar * std::sqrt(df / (1 - r * r)));
  return studentTOneTailed(t, df);
}

double correlationProbabilityOfPairs(double r, int32_t n) {
  if (n < 3) return core::blankValue;
  // A rounding excess over 1 counts as perfect too, not as a square root of a negative.
  if (std::fabs(r) >= 1) return 0;
  const double t = roundReal48(r / std::sqrt((1 - r * r) / (n - 2)));
  return studentTOneTailed(t, n - 2);
}

double fProbability(double f, double df1, double df2) {
  if (f <= 0) return 1;
  const double p1 = incompleteBeta(df2 / (df2 + df1 * f), 0.5 * df2, 0.5 * df1);
  const double p2 = incompleteBeta(df1 / (df1 + df2 / f), 0.5 * df1, 0.5 * df2);
  return (p1 + (1 - p2)) / 2;
}

double chiSquareUpperTail(double chi2, double df) {
  const double a = roundReal48(0.5 * roundReal48(df)), x = roundReal48(0.5 * roundReal48(chi2));
  if (x <= 0) return 1;
  if (x < a + 1) return roundReal48(1 - gammaSeries(x, a));
  return gammaContinuedFraction(x, a);
}

double ksProbability(double lambda) {
  lambda = roundReal48(lambda);
  const double a2 = roundReal48(-2 * lambda * lambda);
  double fac = 2, sum = 0, previous = 0;
  for (int j = 1; j <= 100; ++j) {
    const double term = roundReal48(fac * std::exp(a2 * j * j));
    sum = roundReal48(sum + term);
    if (std::fabs(term) < 0.001 * previous) return sum;
    fac = -fac;
    previous = std::fabs(term);
  }
  return 1;
}

double concordanceSignificance(const ConcordanceCounts& c, int32_t pairCount) {
  const double n = pairCount;
  const double v = n * (n - 1) * (n - 2), h = n * (n - 1) / 2;
  if (v <= 0) return core::blankValue;
  const double var = (v / 3 - double(c.rowTieTriples)) * (v / 3 - double(c.columnTieTriples)) / v +
                     (h - double(c.rowTiePairs)) * (h - double(c.columnTiePairs)) / h;
  if (!(var > 0)) return core::blankValue;
  const double s = double(c.concordantPairs) - double(c.discordantPairs);
  return roundReal48(normalUpperTail(std::fabs(s) / std::sqrt(var)));
}

}  // namespace numeric
