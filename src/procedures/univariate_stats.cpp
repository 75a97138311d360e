#include "procedures/univariate_stats.h"

#include <algorithm>
#include <cmath>

#include "numeric/real48.h"

namespace procedures {

namespace {

double columnValue(const core::ValueEntry& e, int column) {
  return column == 2 ? e.second : e.first;
}

}  // namespace

void addObservation(MomentRecord& r, double x) {
  const double k = r.n;
  r.sum += x;
  r.sumOfSquares += x * x;
  const double d = x - r.mean;
  r.spread += d * d * k / (k + 1);
  r.mean = (x + r.mean * k) / (k + 1);
  if (k == 0 || x < r.minimum) r.minimum = x;
  if (k == 0 || x > r.maximum) r.maximum = x;
  r.n = k + 1;
}

void finishVariance(MomentRecord& r) {
  if (r.spread != 0) r.spread = r.spread / (r.n - 1);
}

MomentRecord columnMoments(const core::ValueStore& store, int column) {
  MomentRecord r;
  for (const core::ValueEntry& e : store.entries) addObservation(r, columnValue(e, column));
  finishVariance(r);
  return r;
}

double modeOfSortedColumn(const core::ValueStore& store) {
  const auto& v = store.entries;
  const size_t n = v.size();
  if (n == 0) return 0;
  size_t best = 1;
  double mode = v[0].first;
  size_t i = 0;  // 0-based position of the run under way
  while (true) {
    size_t len = 1;
    while (i + len < n && v[i + len].first == v[i].first) ++len;
    if (len > best) {
      best = len;
      mode = v[i].first;
    }
    i += len;
    if (i + 1 >= n) break;  // a last run of one cannot beat best
  }
  return mode;
}

}  // namespace procedures

namespace procedures {

void shapeFromMoments(const core::ValueStore& store, ShapeResults& out) {
  const double n = double(store.pairCount());
  const double m = out.moments.mean;
  double s3 = 0, s4 = 0;
  for (const core::ValueEntry& e : store.entries) {
    const double d = e.first - m;
    const double d2 = d * d;
    s3 += d2 * d;
    s4 += d2 * d2;
  }
  const double m2 = out.moments.spread * (n - 1) / n;
  out.skewness = 0;
  out.kurtosis = 0;
  if (m2 != 0) {
    out.skewness = numeric::roundReal48((s3 / n) / (std::sqrt(m2) * m2));
    out.kurtosis = numeric::roundReal48((s4 / n) / (m2 * m2) - 3);
  }
}

std::optional<double> percentileValue(const core::ValueStore& store, int s, int g) {
  const int32_t n = store.pairCount();
  // The cut position is taken in extended precision, the step in 6-byte precision.
  const long double step = numeric::roundReal48(100.0 / g);
  const long double pos = (static_cast<long double>(n) + 1) * step * s * 0.01L;
  const long double k = std::trunc(pos);
  const long double f = pos - k;
  if (k < 1 || k + 1 > n) return std::nullopt;
  const double lo = store.entries[size_t(k) - 1].first;
  const double hi = store.entries[size_t(k)].first;
  return double(lo + (hi - lo) * f);
}

int statisticDecimals(const core::ValueStore& store) {
  return std::max<int>(store.printDecimalsX, 3);
}

}  // namespace procedures
