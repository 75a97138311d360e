#include "numeric/rank_sum_distribution.h"

#include <algorithm>

namespace numeric {

namespace {

// P(S <= sum) for a group of m drawn from the ascending scores c(1..N).
// Walking the cases in order, row j holds the distribution of the sum of a
// random j-subset of the cases seen so far, indexed by its excess over the j
// smallest scores. That excess never falls as the subset grows, so sums past
// the limit are dropped for good.
double lowerTail(int64_t sum, int32_t m, const std::vector<int64_t>& c) {
  const int32_t n = int32_t(c.size());
  int64_t least = 0;
  for (int32_t k = 0; k < m; ++k) least += c[size_t(k)];
  const int64_t limit = sum - least;
  if (limit < 0) return 0;
  const size_t width = size_t(limit + 1);
  std::vector<double> rows(size_t(m + 1) * width, 0.0);
  rows[0] = 1;
  for (int32_t i = 1; i <= n; ++i) {
    const double stay = 1.0 / i;
    // Rows that can still reach m, updated downwards so row j - 1 is the old one.
    for (int32_t j = std::min(i, m); j >= std::max(1, m - (n - i)); --j) {
      double* row = &rows[size_t(j) * width];
      const double* below = &rows[size_t(j - 1) * width];
      const int64_t shift = c[size_t(i - 1)] - c[size_t(j - 1)];
      const double keep = double(i - j) * stay, take = double(j) * stay;
      for (int64_t e = limit; e >= 0; --e) {
        const double from = e >= shift ? below[e - shift] : 0.0;
        row[e] = keep * row[e] + take * from;
      }
    }
  }
  double p = 0;
  for (size_t e = 0; e < width; ++e) p += rows[size_t(m) * width + e];
  return std::min(p, 1.0);
}

}  // namespace

int64_t rankSumWork(int64_t excess, int32_t n, int32_t m) {
  return int64_t(n) * (m + 1) * (excess + 1);
}

double rankSumTail(int64_t sum, int32_t m, std::vector<int64_t> scores) {
  std::sort(scores.begin(), scores.end());
  const int32_t n = int32_t(scores.size());
  int64_t total = 0;
  for (int64_t s : scores) total += s;
  // Above the mean, the upper tail is the lower tail of the reflected scores.
  if ((long double)sum * n > (long double)m * total) {
    const int64_t top = scores.front() + scores.back();
    std::vector<int64_t> reflected(scores.rbegin(), scores.rend());
    for (int64_t& s : reflected) s = top - s;
    sum = int64_t(m) * top - sum;
    scores.swap(reflected);
  }
  int64_t least = 0;
  for (int32_t k = 0; k < m; ++k) least += scores[size_t(k)];
  if (rankSumWork(std::max<int64_t>(sum - least, 0), n, m) > rankSumWorkLimit) return -1;
  return lowerTail(sum, m, scores);
}

}  // namespace numeric
