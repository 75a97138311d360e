#include "simulation/estimators.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "numeric/real48.h"
#include "procedures/kruskal_wallis.h"
#include "procedures/mann_whitney.h"
#include "procedures/means_oneway.h"
#include "procedures/median_test.h"
#include "procedures/regression_sums.h"
#include "procedures/sign_test.h"
#include "procedures/signed_ranks.h"
#include "procedures/t_test.h"
#include "procedures/univariate_stats.h"

namespace simulation {

namespace {

constexpr std::array<const char*, 28> names = {
    "",
    "Kendall's Tau-a",
    "Kendall's Tau-b",
    "Kendall-Stuart's Tau-c",
    "Somer's D : symmetric",
    "Somer's D : X dependent",
    "Somer's D : Y dependent",
    "Goodman-Kruskal's Gamma",
    "Spearman's R",
    "Pearson's R",
    "Regression slope",
    "Regression intercept",
    "Student T",
    "Student F",
    "Diff. between means",
    "Diff. between variance",
    "Mann-Whitney U test (Z)",
    "Wilcoxon signed-rank test",
    "Sign test (Z)",
    "Kruskal-Wallis Anova",
    "Median test",
    "Mean",
    "Variance",
    "Standard deviation",
    "Standard error",
    "Median",
    "Kurtosis",
    "Skewness"};

bool oneOf(int code, std::initializer_list<int> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

double r48(double x) { return x == core::blankValue ? x : numeric::roundReal48(x); }

}  // namespace

const char* estimatorName(int code) {
  return code >= firstEstimator && code <= lastEstimator ? names[size_t(code)] : "";
}

bool inReloadSet(int code) { return oneOf(code, {9, 15, 16, 17, 18, 19, 20, 21, 22}); }
bool exchangedAlways(int code) { return code == 17 || code == 18; }
bool exchangedIfPaired(int code) { return oneOf(code, {12, 14, 15}); }
bool inUpperTailSet(int code) { return oneOf(code, {13, 19, 20}); }
bool inBiasCorrectSet(int code) { return (code >= 1 && code <= 11) || oneOf(code, {14, 15, 21}); }
bool inNoTestSet(int code) { return oneOf(code, {10, 11, 14, 15}) || code >= 21; }

double estimate(core::ProgramState& st, int code, EstimatorWork& work) {
  using namespace procedures;
  core::ValueStore& store = st.data.store;
  const core::OptionSet& o = st.options;
  work.cases = store.pairCount();
  work.groupCount = 0;
  work.df = 0;
  if (code >= KendallTauA && code <= Pearson)
    return pairCoefficient(code, store, work.counts, work.pair);
  switch (code) {
    case 10:
    case 11: {
      const RegressionSums s = accumulateRegression(store);
      if (s.r == core::blankValue) return core::blankValue;
      return code == 10 ? s.slope : s.intercept;
    }
    case 12:
    case 14:
    case 15: {
      const bool independent = o.ttestIndependent != 0;
      const TTestResults t = computeTTest(store, independent, o.ttestGroup1, o.ttestGroup2,
                                           o.twoTailed ? 2 : 1);
      const MomentRecord &a = t.records[1], &b = t.records[2];
      if (code == 12) {
        // The test's own degrees of freedom, not the sample size.
        work.df = independent ? t.separateDf : t.records[0].n - 1;
        return t.t;
      }
      if (a.n == 0 || b.n == 0) return core::blankValue;
      return code == 14 ? meanDifference(a, b) : a.spread - b.spread;
    }
    case 13: {
      const GroupingRule rule{true, o.onewayRangeLow, o.onewayRangeHigh, false};
      const OneWayResults r = computeOneWay(store, rule, 0);
      work.groupCount = r.set.count;
      work.df = r.set.total.n - r.set.count;
      return r.f;
    }
    case 16: {
      rankTwoGroups(st, work.sort, o.mwGroup1, o.mwGroup2);
      const MannWhitneyResults r =
          computeMannWhitney(store, o.mwGroup1, o.mwGroup2, work.sort.tieCorrection, 1);
      return r.u == core::blankValue ? core::blankValue : r.zCorrected;
    }
    case 17:
      rankDifferences(st, work.sort);
      return computeSignedRanks(store, 1).z;
    case 18:
      return computeSignTest(store, 1).z;
    case 19: {
      rankRange(st, work.sort, o.kwRangeLow, o.kwRangeHigh);
      const KruskalWallisResults r = computeKruskalWallis(store, work.sort.tieCorrection);
      work.groupCount = r.groupCount();
      return r.hCorrected;
    }
    case 20: {
      const double m = keepMedianGroups(st, work.sort, o.medianGroup1, o.medianGroup2,
                                        o.medianExtended != 0);
      const MedianTestResults r = computeMedianTest(store, m);
      work.groupCount = r.groupCount();
      return r.chiSquare;
    }
    case 21:
    case 22:
    case 23:
    case 24: {
      if (store.pairCount() == 0) return core::blankValue;
      const MomentRecord m = columnMoments(store, 1);
      if (code == 21) return m.mean;
      if (code == 22) return m.spread;
      const double sd = std::sqrt(m.spread);
      return code == 23 ? sd : sd / std::sqrt(m.n);
    }
    case 25:
      return numeric::medianOfColumn(st, work.sort, 1);
    case 26:
    case 27: {
      if (store.pairCount() == 0) return core::blankValue;
      const ColumnSummary s = shapeStatistics(st, work.sort);
      return code == 26 ? s.kurtosis : s.skewness;
    }
    default:
      return core::blankValue;
  }
}

double testProbability(int code, double v, const EstimatorWork& work) {
  if (v == core::blankValue) return core::blankValue;
  const int32_t ns = work.cases;
  if (code >= 1 && code <= 7) return r48(numeric::concordanceSignificance(work.counts, ns));
  switch (code) {
    case 8:
      return numeric::correlationProbability(v, ns);
    case 9:
      return numeric::correlationProbabilityOfPairs(v, ns);
    case 12:
      if (!(work.df > 0) || work.df == core::blankValue) return core::blankValue;
      return numeric::studentTOneTailed(numeric::roundReal48(v), work.df);
    case 13:
      if (work.groupCount < 2 || !(work.df > 0)) return core::blankValue;
      return numeric::fProbability(v, work.groupCount - 1, work.df);
    case 16:
    case 17:
    case 18:
      return numeric::normalUpperTail(std::fabs(v));
    case 19:
    case 20:
      if (work.groupCount < 2) return core::blankValue;
      return numeric::chiSquareUpperTail(numeric::roundReal48(v), work.groupCount - 1);
    default:
      return core::blankValue;
  }
}

int estimateDecimals(int code, const core::ValueStore& store) {
  int d;
  if ((code >= 1 && code <= 9) || oneOf(code, {12, 13, 16, 17, 18, 19, 20, 26, 27})) d = 4;
  else if (code == 10 || code == 11) d = store.printDecimalsY;
  else d = store.printDecimalsX;
  return std::max(d, 3);
}

}  // namespace simulation
