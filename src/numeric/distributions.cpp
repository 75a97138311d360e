#include "numeric/distributions.h"

#include <array>
#include <cmath>

#include "core/constants.h"
#include "numeric/real48.h"
#include "numeric/gamma_beta.h"

namespace numeric {

namespace {

double r48(double x) { return roundReal48(x); }

// Two-sided 5% points of t for 1 to 6 degrees of freedom.
const std::array<double, 6> smallSampleT = {r48(12.706), r48(4.303), r48(3.182),
                                            r48(2.776),  r48(2.571), r48(2.447)};

double tailOf(double p) { return 0.5 - std::fabs(p - 0.5); }

// Odeh and Evans' rational approximation to the normal deviate of tail q.
double odehEvansDeviate(double q) {
  const double t = std::sqrt(-2 * std::log(q));
  const double n =
      (((4.53642210148e-5 * t + 0.0204231210245) * t + 0.342242088547) * t + 1) * t +
      0.322232431088;
  const double d =
      (((0.0038560700634 * t + 0.10353775285) * t + 0.531103462366) * t + 0.588581570495) * t +
      0.099348462606;
  return t - n / d;
}

// The t value whose upper tail is q, by bisection on studentTOneTailed.
double invertStudentT(double q, int df) {
  double low = 0, high = 1;
  while (studentTOneTailed(high, df) > q && high < 1e12) {
    low = high;
    high *= 2;
  }
  for (int i = 0; i < 200 && high - low > 1e-10 * high; ++i) {
    const double mid = 0.5 * (low + high);
    if (studentTOneTailed(mid, df) > q)
      low = mid;
    else
      high = mid;
  }
  return 0.5 * (low + high);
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
  const double q = tailOf(p);
  if (df < 7) {
    // The table holds the two-sided 5% points only; any other level is computed.
    if (std::fabs(q - 0.025) < 1e-9) return smallSampleT[size_t(df - 1)];
    return invertStudentT(q, df);
  }
  const double z = odehEvansDeviate(q);
  const double g = z * (1 + 2.0 / (8.0 * df + 1));
  return std::sqrt(df * (std::exp(g * g / df) - 1));
}

double studentTOneTailed(double t, double df) {
  t = r48(t);
  df = r48(df);
  return r48(0.5 * incompleteBeta(df / (df + t * t), 0.5 * df, 0.5));
}

double correlationProbability(double r, int32_t n) {
  const double ar = std::fabs(r);
  if (ar >= 1) return 0;
  if (n < 3) return core::blankValue;
  const int df = n - 2;
  const double t = r48(ar * std::sqrt(df / (1 - r * r)));
  return studentTOneTailed(t, df);
}

double correlationProbabilityOfPairs(double r, int32_t n) {
  // A rounding excess over 1 counts as perfect too, not as a square root of a negative.
  if (std::fabs(r) >= 1) return 0;
  if (n < 3) return core::blankValue;
  const double t = r48(r / std::sqrt((1 - r * r) / (n - 2)));
  return studentTOneTailed(t, n - 2);
}

double fProbability(double f, double df1, double df2) {
  if (f <= 0) return 1;
  const double p1 = incompleteBeta(df2 / (df2 + df1 * f), 0.5 * df2, 0.5 * df1);
  const double p2 = incompleteBeta(df1 / (df1 + df2 / f), 0.5 * df1, 0.5 * df2);
  return (p1 + (1 - p2)) / 2;
}

double chiSquareUpperTail(double chi2, double df) {
  const double a = r48(0.5 * r48(df)), x = r48(0.5 * r48(chi2));
  if (x <= 0) return 1;
  if (x < a + 1) return r48(1 - gammaSeries(x, a));
  return gammaContinuedFraction(x, a);
}

double ksProbability(double lambda) {
  lambda = r48(lambda);
  const double a2 = r48(-2 * lambda * lambda);
  double fac = 2, sum = 0, previous = 0;
  for (int j = 1; j <= 100; ++j) {
    const double term = r48(fac * std::exp(a2 * j * j));
    sum = r48(sum + term);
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
  return r48(normalUpperTail(std::fabs(s) / std::sqrt(var)));
}

}  // namespace numeric
