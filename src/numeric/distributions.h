// Tail probabilities and critical values behind every significance level in the
// reports: normal, Student's t, F, chi-square, correlation, Kolmogorov-Smirnov and
// Kendall's S. Results marked 6-byte are rounded to that format (real48.h).
// Every function takes the statistic first and its parameters after, with
// degrees of freedom and counts wide enough for 32-bit case counts, and reads
// no program state.
#pragma once
#include <cstdint>

#include "core/constants.h"

namespace numeric {

// The pair counts of a table or of two rankings that concordanceSignificance
// tests. Filled by the crosstab and rank-correlation procedures. 64-bit: the tie
// terms of a single column total of 15 000 already pass 1e12.
struct ConcordanceCounts {
  int64_t concordantPairs = 0;   // P
  int64_t discordantPairs = 0;   // Q
  int64_t rowTiePairs = 0;       // sum r(r-1)/2 over the row totals r
  int64_t columnTiePairs = 0;    // sum c(c-1)/2 over the column totals c
  int64_t rowTieTriples = 0;     // sum r(r-1)(r-2)/3
  int64_t columnTieTriples = 0;  // sum c(c-1)(c-2)/3
  int32_t smallerDimension = 0;  // m: the fewer of the distinct x and y values
};

// Q(z) = P(Z > z) for z >= 0 (polynomial approximation, error below 7.5e-8).
double normalUpperTail(double z);

// The non-negative deviate whose upper tail is min(p, 1 - p), 0 < p < 1
// (rational approximation, error below 3e-3).
double normalDeviate(double p);

// The positive t value whose upper tail is min(p, 1 - p) with df >= 1 degrees of
// freedom, to about 1e-13 relative: the tail, computed in double precision, is
// inverted by Newton's method.
double tQuantile(double p, int32_t df);

// P(T > |t|) with df degrees of freedom; 6-byte.
double studentTOneTailed(double t, double df);

// One-tailed probability of |r| with n cases; 0 for a perfect correlation and
// blankValue when n < 3 (no degrees of freedom left).
double correlationProbability(double r, int32_t n);
// The same from the signed r, for the n pairs of a value store.
double correlationProbabilityOfPairs(double r, int32_t n);

// Upper-tail probability of F with df1 and df2 degrees of freedom; 1 for F <= 0.
double fProbability(double f, double df1, double df2);

// Q(df/2, chi2/2), the upper tail of chi-square; 1 for chi2 <= 0. 6-byte.
double chiSquareUpperTail(double chi2, double df);

// The Kolmogorov-Smirnov limiting Q function; 1 when its series does not settle
// within 100 terms (small lambda). 6-byte.
double ksProbability(double lambda);

// One-tailed normal probability of S = P - Q for pairCount cases, with the
// tie-corrected variance of S; blankValue when that variance is not positive. 6-byte.
double concordanceSignificance(const ConcordanceCounts& counts, int32_t pairCount);

}  // namespace numeric
