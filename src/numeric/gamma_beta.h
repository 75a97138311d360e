// Log-gamma, the regularised incomplete beta function and the two halves of the
// regularised incomplete gamma function. Arguments and results are held in the
// 6-byte real format (see real48.h); the loops keep their values in it too.
#pragma once

namespace numeric {

// ln Gamma(x) for x > 0 by Lanczos' approximation (about 10 significant digits).
double lnGamma(double x);

// I_x(a, b) for a, b > 0 and 0 <= x <= 1.
double incompleteBeta(double x, double a, double b);

// The continued fraction behind incompleteBeta: at most 100 steps, stopping when
// successive values agree to 3e-7 relative.
double betaContinuedFraction(double x, double a, double b);

// P(a, x) by its series (always 100 terms) and Q(a, x) by its continued fraction
// (always 100 steps). Each stores ln Gamma(a) through lnGammaOfA when given.
double gammaSeries(double x, double a, double* lnGammaOfA = nullptr);
double gammaContinuedFraction(double x, double a, double* lnGammaOfA = nullptr);

}  // namespace numeric
