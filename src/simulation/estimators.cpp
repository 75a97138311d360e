/*
 * Computes the chosen statistic for one sample in the value store by sending its code to the
 * procedure that computes it. It records in the EstimatorWork the case count and any test
 * probability that procedure yields. testProbability reads that record, so it must follow the
 * estimate of the same sample. The store is shared with the procedures, and several of them rank,
 * sort or filter it as they go. Decimals and exchange rules come from the estimator table.
 */
#include "simulation/estimators.h"

#include <algorithm>
#include <cmath>

#include "numeric/real48.h"
#include "numeric/sorting.h"
#include "procedures/blank_rounding.h"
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

using procedures::r48;

// Unknown codes never exchange; WhenPaired codes exchange only when the t-test is not set to
// independent groups.
bool exchanges(int code, bool independent) {
  if (!core::isEstimator(code)) return false;
  switch (core::estimator(code).exchange) {
    case core::EstimatorExchange::Always: return true;
    case core::EstimatorExchange::WhenPaired: return !independent;
    default: return false;
  }
}

double estimate(int code, core::ValueStore& store, const core::OptionSet& o, EstimatorWork& work) {
  using namespace procedures;
  work.cases = store.pairCount();
  // Reset so that codes whose procedure yields no probability leave blank rather than the previous
  // sample's value.
  work.probability = core::blankValue;
  // pairCoefficient leaves its concordance counts in work.counts, which testProbability uses for
  // codes up to 7.
  if (code >= KendallTauA && code <= Pearson)
    return pairCoefficient(code, store, work.counts, work.pair);
  switch (code) {
    case 10:
    case 11: {
      const RegressionSums s = accumulateRegression(store);
      // A blank r marks the regression as undefined, so neither slope nor intercept is returned.
      if (s.r == core::blankValue) return core::blankValue;
      return code == 10 ? s.slope : s.intercept;
    }
    case 12:
    case 14:
    case 15: {
      const TTestResults t = computeTTest(store, o.ttestIndependent != 0, o.ttestGroup1,
                                           o.ttestGroup2, 1);
      const MomentRecord &a = t.records[1], &b = t.records[2];
      // The t statistic is returned even when a group is empty; the mean and variance differences
      // below need both groups.
      if (code == 12) {
        work.probability = t.probability;
        return t.t;
      }
      if (a.n == 0 || b.n == 0) return core::blankValue;
      // Both differences are taken as group 1 minus group 2.
      return code == 14 ? meanDifference(a, b) : a.variance - b.variance;
    }
    case 13: {
      const GroupingRule rule{true, o.onewayRangeLow, o.onewayRangeHigh, false};
      const OneWayResults r = computeOneWay(store, rule, 0);
      work.probability = r.fProbability;
      return r.f;
    }
    case 16: {
      // Ranking the two groups in the store yields the tie sum that the corrected z needs.
      const double tieSum = rankTwoGroups(store, o.mwGroup1, o.mwGroup2, {});
      const MannWhitneyResults r = computeMannWhitney(store, o.mwGroup1, o.mwGroup2, tieSum, 1);
      // A blank U leaves the probability blank as reset above.
      if (r.u == core::blankValue) return core::blankValue;
      work.probability = r.pCorrected;
      return r.zCorrected;
    }
    case 17: {
      // The signed-rank test reads the ranks of the differences written into the store by this
      // call.
      rankDifferences(store, {});
      const SignedRanksResults r = computeSignedRanks(store, 1);
      work.probability = r.p;
      return r.z;
    }
    case 18: {
      const SignTestResults r = computeSignTest(store, 1);
      work.probability = r.p;
      return r.z;
    }
    case 19: {
      // Ranks the groups inside the Kruskal-Wallis range and returns the tie sum for the corrected
      // H.
      const double tieSum = rankRange(store, o.kwRangeLow, o.kwRangeHigh, {});
      const KruskalWallisResults r = computeKruskalWallis(store, tieSum);
      work.probability = r.pCorrected;
      return r.hCorrected;
    }
    case 20: {
      // Keeps only the median test's groups in the store and returns the median m the test splits
      // on.
      const double m = keepMedianGroups(store, o.medianGroup1, o.medianGroup2,
                                        o.medianExtended != 0, {});
      const MedianTestResults r = computeMedianTest(store, m);
      work.probability = r.p;
      return r.chiSquare;
    }
    case 21:
    case 22:
    case 23:
    case 24: {
      // An empty store makes every univariate code undefined.
      if (store.pairCount() == 0) return core::blankValue;
      const MomentRecord m = columnMoments(store, 1);
      if (code == 21) return m.mean;
      if (code == 22) return m.variance;
      const double sd = m.standardDeviation;
      // The standard error is sd / sqrt(n): sd 2 with n 16 gives 0.5.
      return code == 23 ? sd : sd / std::sqrt(m.n);
    }
    case 25:
      return numeric::medianOfColumn(store, 1, {});
    case 26:
    case 27: {
      if (store.pairCount() == 0) return core::blankValue;
      const MomentRecord m = columnMoments(store, 1);  // in drawing order, before the sort
      // After this the store stays sorted on column 1 for the caller.
      numeric::sortValueStore(store, 1, {});
      const ColumnSummary s = columnSummary(m, ascendingValues(store));
      return code == 26 ? s.kurtosis : s.skewness;
    }
    default:
      return core::blankValue;
  }
}

double testProbability(int code, double v, const EstimatorWork& work) {
  // Blank for a blank estimate, an unknown code, or a code whose table entry has no test.
  if (v == core::blankValue || !core::isEstimator(code) || !core::estimator(code).test)
    return core::blankValue;
  // The count taken when the estimate began, not after any filtering the procedure did.
  const int32_t ns = work.cases;
  switch (code) {
    case 8:
      return numeric::correlationProbability(v, ns);
    case 9:
      return numeric::correlationProbabilityOfPairs(v, ns);
    default:
      // Codes up to 7 take their significance from the concordance counts, rounded by r48. Other
      // codes return what estimate stored, which may be blank.
      if (code <= 7) return r48(numeric::concordanceSignificance(work.counts, ns));
      return work.probability;
  }
}

int estimateDecimals(int code, const core::ValueStore& store) {
  int d = 4;
  switch (core::estimator(code).decimals) {
    case core::EstimatorDecimals::Four: break;
    case core::EstimatorDecimals::YVariable: d = store.printDecimalsY; break;
    case core::EstimatorDecimals::XVariable: d = store.printDecimalsX; break;
  }
  // Few variable decimals are raised to 3: a Y variable printed with 1 decimal gives 3.
  return std::max(d, 3);
}

}  // namespace simulation
