/*
 * Computes log-gamma by Lanczos' series, and from it the regularised incomplete beta and gamma
 * functions, rounding each intermediate to the 6-byte real format. incompleteBeta multiplies the
 * factor x^a (1-x)^b / B(a,b), taken from three lnGamma calls, by betaContinuedFraction on
 * whichever side of the symmetry point converges faster. gammaSeries and gammaContinuedFraction
 * scale their sums by e^-x x^a / Gamma(a) in the same way.
 */
#include "numeric/gamma_beta.h"

#include <cmath>

#include "numeric/real48.h"

namespace numeric {

double lnGamma(double x) {
  static constexpr double c[6] = {76.18009173,  -86.50532033,   24.01409822,
                                  -1.231739516, 0.00120858003, -5.36382e-6};
  // With y = x - 1, the six coefficients divide y + 1 through y + 6, and the leading term uses y +
  // 5.5.
  double y = roundReal48(x) - 1.0;
  double tmp = y + 5.5;
  tmp = (y + 0.5) * std::log(tmp) - tmp;
  double ser = 1.0;
  for (double cj : c) {
    y += 1.0;
    ser += cj / y;
  }
  return roundReal48(tmp + std::log(2.50662827465 * ser));
}

double betaContinuedFraction(double x, double a, double b) {
  a = roundReal48(a);
  b = roundReal48(b);
  x = roundReal48(x);
  double am = 1, bm = 1, az = 1;
  const double qab = roundReal48(a + b), qap = roundReal48(a + 1), qam = roundReal48(a - 1);
  double bz = roundReal48(1 - qab * x / qap);
  for (int m = 1; m <= 100; ++m) {
    const double em = m, tem = 2 * em;
    double d = roundReal48(em * (b - m) * x / ((qam + tem) * (a + tem)));
    const double ap = roundReal48(az + d * am);
    const double bp = roundReal48(bz + d * bm);
    d = roundReal48(-(a + em) * (qab + em) * x / ((a + tem) * (qap + tem)));
    const double app = roundReal48(ap + d * az);
    const double bpp = roundReal48(bp + d * bz);
    const double aold = az;
    // Each term is divided by bpp, so the next denominator bz is 1; this keeps the recurrence
    // values scaled from step to step.
    am = roundReal48(ap / bpp);
    bm = roundReal48(bp / bpp);
    az = roundReal48(app / bpp);
    bz = 1;
    if (std::fabs(az - aold) < 3e-7 * std::fabs(az)) return az;
  }
  return az;
}

double incompleteBeta(double x, double a, double b) {
  a = roundReal48(a);
  b = roundReal48(b);
  x = roundReal48(x);
  double bt = 0;
  if (x != 0 && x != 1)
    bt = roundReal48(std::exp(lnGamma(a + b) - lnGamma(a) - lnGamma(b) + a * std::log(x) +
                      b * std::log(1 - x)));
  // Below (a+1)/(a+b+2) the fraction for x converges quickly; above it, the code uses I_x(a,b) = 1
  // - I_{1-x}(b,a). For a = 2 and b = 3, the switch point is 3/7.
  if (x < (a + 1) / (a + b + 2)) return roundReal48(bt * betaContinuedFraction(x, a, b) / a);
  return roundReal48(1 - bt * betaContinuedFraction(1 - x, b, a) / b);
}

double gammaSeries(double x, double a, double* lnGammaOfA) {
  a = roundReal48(a);
  x = roundReal48(x);
  const double gln = lnGamma(a);
  if (lnGammaOfA) *lnGammaOfA = gln;
  if (x <= 0) return 0;
  double ap = a, sum = roundReal48(1 / a), del = sum;
  for (int n = 1; n <= 100; ++n) {
    ap = roundReal48(ap + 1);
    del = roundReal48(del * x / ap);
    sum = roundReal48(sum + del);
  }
  return roundReal48(sum * std::exp(-x + a * std::log(x) - gln));
}

double gammaContinuedFraction(double x, double a, double* lnGammaOfA) {
  a = roundReal48(a);
  x = roundReal48(x);
  const double gln = lnGamma(a);
  if (lnGammaOfA) *lnGammaOfA = gln;
  double g = 0, a0 = 1, a1 = x, b0 = 0, b1 = 1, fac = 1;
  for (int n = 1; n <= 100; ++n) {
    const double an = n, ana = roundReal48(an - a);
    a0 = roundReal48((a1 + a0 * ana) * fac);
    b0 = roundReal48((b1 + b0 * ana) * fac);
    const double anf = roundReal48(an * fac);
    a1 = roundReal48(x * a0 + anf * a1);
    b1 = roundReal48(x * b0 + anf * b1);
    // While a1 is 0, fac and g keep their last values, so there is no division by zero.
    if (a1 != 0) {
      fac = roundReal48(1 / a1);
      g = roundReal48(b1 * fac);
    }
  }
  return roundReal48(std::exp(-x + a * std::log(x) - gln) * g);
}

}  // namespace numeric
