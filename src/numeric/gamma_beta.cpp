#include "numeric/gamma_beta.h"

#include <cmath>

#include "numeric/real48.h"

namespace numeric {

namespace {
double r48(double x) { return roundReal48(x); }
}  // namespace

double lnGamma(double x) {
  static constexpr double c[6] = {76.18009173,  -86.50532033,   24.01409822,
                                  -1.231739516, 0.00120858003, -5.36382e-6};
  double y = r48(x) - 1.0;
  double tmp = y + 5.5;
  tmp = (y + 0.5) * std::log(tmp) - tmp;
  double ser = 1.0;
  for (double cj : c) {
    y += 1.0;
    ser += cj / y;
  }
  return r48(tmp + std::log(2.50662827465 * ser));
}

double betaContinuedFraction(double x, double a, double b) {
  a = r48(a);
  b = r48(b);
  x = r48(x);
  double am = 1, bm = 1, az = 1;
  const double qab = r48(a + b), qap = r48(a + 1), qam = r48(a - 1);
  double bz = r48(1 - qab * x / qap);
  for (int m = 1; m <= 100; ++m) {
    const double em = m, tem = 2 * em;
    double d = r48(em * (b - m) * x / ((qam + tem) * (a + tem)));
    const double ap = r48(az + d * am);
    const double bp = r48(bz + d * bm);
    d = r48(-(a + em) * (qab + em) * x / ((a + tem) * (qap + tem)));
    const double app = r48(ap + d * az);
    const double bpp = r48(bp + d * bz);
    const double aold = az;
    am = r48(ap / bpp);
    bm = r48(bp / bpp);
    az = r48(app / bpp);
    bz = 1;
    if (std::fabs(az - aold) < 3e-7 * std::fabs(az)) return az;
  }
  return az;
}

double incompleteBeta(double x, double a, double b) {
  a = r48(a);
  b = r48(b);
  x = r48(x);
  double bt = 0;
  if (x != 0 && x != 1)
    bt = r48(std::exp(lnGamma(a + b) - lnGamma(a) - lnGamma(b) + a * std::log(x) +
                      b * std::log(1 - x)));
  if (x < (a + 1) / (a + b + 2)) return r48(bt * betaContinuedFraction(x, a, b) / a);
  return r48(1 - bt * betaContinuedFraction(1 - x, b, a) / b);
}

double gammaSeries(double x, double a, double* lnGammaOfA) {
  a = r48(a);
  x = r48(x);
  const double gln = lnGamma(a);
  if (lnGammaOfA) *lnGammaOfA = gln;
  if (x <= 0) return 0;
  double ap = a, sum = r48(1 / a), del = sum;
  for (int n = 1; n <= 100; ++n) {
    ap = r48(ap + 1);
    del = r48(del * x / ap);
    sum = r48(sum + del);
  }
  return r48(sum * std::exp(-x + a * std::log(x) - gln));
}

double gammaContinuedFraction(double x, double a, double* lnGammaOfA) {
  a = r48(a);
  x = r48(x);
  const double gln = lnGamma(a);
  if (lnGammaOfA) *lnGammaOfA = gln;
  double g = 0, a0 = 1, a1 = x, b0 = 0, b1 = 1, fac = 1;
  for (int n = 1; n <= 100; ++n) {
    const double an = n, ana = r48(an - a);
    a0 = r48((a1 + a0 * ana) * fac);
    b0 = r48((b1 + b0 * ana) * fac);
    const double anf = r48(an * fac);
    a1 = r48(x * a0 + anf * a1);
    b1 = r48(x * b0 + anf * b1);
    if (a1 != 0) {
      fac = r48(1 / a1);
      g = r48(b1 * fac);
    }
  }
  return r48(std::exp(-x + a * std::log(x) - gln) * g);
}

}  // namespace numeric
