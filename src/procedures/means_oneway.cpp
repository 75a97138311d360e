/*
 * Sorts the (x, y) pairs into groups by x, accumulating moments for each group and for the total,
 * then derives a one-way analysis of variance and, optionally, confidence intervals for each
 * group's mean. The result is printed either as the Oneway table or as the Means table. A small
 * whole-number code finds its group through the groupOfCode lookup; any other key, including text
 * held in a double, is found by linear search. streamMeansOneway returns two callbacks that share
 * one GroupSet: the first is fed batches of pairs, the second computes and writes the report at
 * the end. computeOneWay works on a copy of the set, sorting it by key and finishing the variances
 * there.
 */
#include "procedures/means_oneway.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "data/analysis_checks.h"
#include "data/value_labels.h"
#include "numeric/distributions.h"
#include "numeric/real48.h"
#include "procedures/blank_rounding.h"
#include "procedures/category_value.h"
#include "procedures/small_code.h"
#include "report/report_writer.h"

namespace procedures {

namespace {

bool sameKey(double a, double b, bool asText) {
  // Text keys are compared byte by byte because their bits may read as NaN, which never equals
  // itself under ==.
  return asText ? std::memcmp(&a, &b, sizeof a) == 0 : a == b;
}

// Ascending as doubles; 8 stored characters may read as NaN, which goes last
// so that the order stays strict.
bool keyBefore(const MomentRecord& a, const MomentRecord& b) {
  // With NaN placed last, the sort sees a strict order even when text keys read as NaN.
  if (std::isnan(b.key)) return !std::isnan(a.key);
  return a.key < b.key;
}

}  // namespace

namespace {

// addGroupPair with the set's total held apart, by a caller that keeps it in
// registers through a batch of pairs.
[[gnu::always_inline]] inline void addGroupPair(GroupSet& set, MomentRecord& total,
                                                const GroupingRule& rule, double x,
                         double y) {
  // Pairs outside the range are counted in outside and reach neither a group nor the total.
  if (rule.filterRange && (x < rule.low || x > rule.high)) {
    ++set.outside;
    return;
  }
  // Text keys skip the code table; a negative code falls through to the linear search, which
  // starts at group 0.
  const int code = rule.keysAsText ? -1 : smallWholeCode(x);
  // groupOfCode holds the group index plus 1, with 0 meaning not seen. Example: if code 7 first
  // appears as the third group, groupOfCode[7] = 3 and g = 2.
  int g = code >= 0 ? set.groupOfCode[size_t(code)] - 1 : 0;
  if (g < 0) {
    g = set.count;  // a code not met yet
  } else if (code < 0) {
    while (g < set.count && !sameKey(set.groups[size_t(g)].key, x, rule.keysAsText)) ++g;
  }
  if (g == set.count) {
    // Once maxGroups groups exist, a pair with a new key is dropped from the total as well and
    // tooMany is set.
    if (set.count == maxGroups) {
      set.tooMany = true;
      return;
    }
    // The slot is reset because a rebuilt set reuses the same array.
    set.groups[size_t(g)] = MomentRecord{};
    set.groups[size_t(g)].key = x;
    ++set.count;
    if (code >= 0) set.groupOfCode[size_t(code)] = int16_t(set.count);
  }
  // Both the total and the group receive y, so the total's n is the sum of the groups' n.
  addObservation(total, y);
  addObservation(set.groups[size_t(g)], y);
}

}  // namespace

void addGroupPair(GroupSet& set, const GroupingRule& rule, double x, double y) {
  addGroupPair(set, set.total, rule, x, y);
}

void buildGroups(GroupSet& set, const core::ValueStore& store, const GroupingRule& rule) {
  // Every field is reset first, so a set can be built more than once.
  set.total = MomentRecord{};
  set.count = 0;
  set.groupOfCode.fill(0);
  set.tooMany = false;
  set.outside = 0;
  for (const core::ValueEntry& e : store.entries) addGroupPair(set, rule, e.first, e.second);
}

OneWayResults computeOneWay(const GroupSet& groups, int level) {
  OneWayResults res;
  // The copy lets the sort and finishVariance below leave the caller's set untouched.
  res.set = groups;
  GroupSet& set = res.set;
  const int k = set.count;
  const MomentRecord& total = set.total;
  const double n = total.n;
  if (k > 1 && !set.tooMany) {
    // Deviations of the group means from the grand mean, and the groups' own
    // sums of squared deviations: no difference of two large sums.
    double between = 0, within = 0;
    bool someGroupVaries = false;
    for (int g = 0; g < k; ++g) {
      const MomentRecord& r = set.groups[size_t(g)];
      // Between-groups SS = sum of n_g * (mean_g - grand mean)^2, built from deviations rather
      // than from raw sums.
      const double d = meanDifference(r, total);
      between += r.n * d * d;
      within += r.sumSquaredDeviations;
      someGroupVaries = someGroupVaries || varies(r);
    }
    res.ssBetween = r48(between);
    // When no group varies, the within-groups SS is exactly 0 rather than rounding noise.
    res.ssWithin = someGroupVaries ? r48(within) : 0;
    res.ssTotal = r48(total.sumSquaredDeviations);
    // F needs dfWithin nonzero and both sums of squares nonzero; otherwise F, the mean squares and
    // the probability stay blank. Example: k = 3, n = 12, SSB = 10 and SSW = 18 give F =
    // (10/2)/(18/9) = 2.5.
    if (n - k != 0 && res.ssBetween * res.ssWithin != 0)
      res.f = r48((res.ssBetween / (k - 1)) / (res.ssWithin / (n - k)));
  }
  res.dfBetween = k - 1;
  res.dfWithin = n - k;
  res.dfTotal = n - 1;
  if (res.f != core::blankValue) {
    res.msBetween = res.ssBetween / (k - 1);
    res.msWithin = res.ssWithin / (n - k);
    res.fProbability = numeric::fProbability(res.f, k - 1, n - k);
  }
  // The groups are sorted only after the analysis of variance, so the printed group numbers follow
  // key order.
  std::sort(set.groups.begin(), set.groups.begin() + k, keyBefore);
  // The standard deviations read below exist only after finishVariance.
  for (int g = 0; g < k; ++g) finishVariance(set.groups[size_t(g)]);
  finishVariance(set.total);
  if (level == 0) return res;
  // This is the two-sided quantile point: a level of 95 gives p = 0.975.
  const double p = 1 - (1 - level / 100.0) / 2;
  // Slot 0 of intervals belongs to the total; slot g belongs to the g-th sorted group.
  for (int g = 0; g <= k; ++g) {
    const MomentRecord& r = g == 0 ? set.total : set.groups[size_t(g - 1)];
    GroupInterval& i = res.intervals[size_t(g)];
    i.varies = varies(r);
    // A group that does not vary keeps an empty interval, and its line prints only count and mean.
    if (!i.varies) continue;
    const double t = numeric::tQuantile(p, int32_t(r.n - 1));
    i.sd = r.standardDeviation;
    i.se = i.sd / std::sqrt(r.n);
    i.low = r.mean - t * i.se;
    i.high = t * i.se + r.mean;
  }
  return res;
}

OneWayResults computeOneWay(const core::ValueStore& store, const GroupingRule& rule, int level) {
  GroupSet set;
  buildGroups(set, store, rule);
  return computeOneWay(set, level);
}

std::string groupLineText(const core::ProgramState& st, const OneWayResults& res, int g,
                          int decimals) {
  const MomentRecord& r = g == 0 ? res.set.total : res.set.groups[size_t(g - 1)];
  const GroupInterval& i = res.intervals[size_t(g)];
  // Groups are labelled by their sorted position, not by their key.
  std::string line = g == 0 ? " Total" : " Grp " + report::intToText(g, 1);
  line += report::formatNumber(st, r.n, 10, 0) + report::formatNumber(st, r.mean, 12, decimals);
  if (i.varies)
    line += report::formatNumber(st, i.sd, 12, decimals) +
            report::formatNumber(st, i.se, 12, decimals) +
            report::formatNumber(st, i.low, 12, decimals) + " To" +
            report::formatNumber(st, i.high, 12, decimals);
  return line;
}

void writeOnewayReport(core::ProgramState& st, const OneWayResults& res, int decimals) {
  using report::codedBlanks;
  const int d = std::max(decimals, 4);
  const GroupSet& set = res.set;
  // Cases whose X lies outside the Range of X enter no group: say how many.
  const int low = st.options.onewayRangeLow, high = st.options.onewayRangeHigh;
  // outside can only be nonzero when the rule filtered by range, which streamMeansOneway enables
  // for Oneway alone.
  if (set.outside > 0)
    report::writeReportLine(st, "\r\n " + std::to_string(set.outside) +
                                    " cases with X outside the range " + std::to_string(low) +
                                    " to " + std::to_string(high) + " left out");
  // checkGroups can stop the table here, after the count of left-out cases has been printed.
  if (!data::checkGroups(st, set.count, set.tooMany, res.f)) return;
  report::writeReportLine(st, "\r\n" + codedBlanks(34) + "Sum of" + codedBlanks(9) + "Mean" +
                                  codedBlanks(12) + "F" + codedBlanks(6) + "F");
  report::writeReportLine(st, codedBlanks(7) + "Source" + codedBlanks(11) + "D.F." +
                                  codedBlanks(5) + "Squares" + codedBlanks(7) + "Squares" +
                                  codedBlanks(9) + "Ratio  Prob.\r\n");
  // writeReport leaves the line open, so the F ratio and its probability follow on the Between
  // Groups line.
  report::writeReport(st, " Between Groups" + report::intToText(res.dfBetween, 12) +
                              report::formatNumber(st, res.ssBetween, 14, d) +
                              report::formatNumber(st, res.msBetween, 14, d));
  report::writeReportLine(st, report::formatNumber(st, res.f, 13, 4) +
                                  report::formatNumber(st, res.fProbability, 7, 4));
  report::writeReportLine(st, "");
  report::writeReportLine(st, " Within Groups " + report::formatNumber(st, res.dfWithin, 12, 0) +
                                  report::formatNumber(st, res.ssWithin, 14, d) +
                                  report::formatNumber(st, res.msWithin, 14, d) + "\r\n");
  report::writeReportLine(st, " Total" + codedBlanks(9) +
                                  report::formatNumber(st, res.dfTotal, 12, 0) +
                                  report::formatNumber(st, res.ssTotal, 14, d));
  // The descriptives block is printed only when it was asked for.
  if (st.options.onewayDescriptives == 0) return;
  const int level = st.options.onewayConfidenceLevel;
  report::writeReport(st, "\r\n\r\n Group" + codedBlanks(5) + "Count" + codedBlanks(8) + "Mean" +
                              codedBlanks(5) + "Std Dev" + codedBlanks(5) + "Std Err");
  report::writeReportLine(st, report::intToText(level, 5) + " Pct Conf Int for Mean");
  report::writeReportLine(st, "");
  for (int g = 1; g <= set.count; ++g) report::writeReportLine(st, groupLineText(st, res, g, d));
  report::writeReportLine(st, "");
  report::writeReportLine(st, groupLineText(st, res, 0, d));
}

void writeMeansReport(core::ProgramState& st, const OneWayResults& res, int xVariable,
                      const core::ValueLabelTable& labels, int xDecimals, int decimals) {
  using report::codedBlanks;
  const GroupSet& set = res.set;
  // Mean and standard deviation with at least 4 decimals, as Oneway prints them;
  // the extremes are values of the variable and keep its own.
  const int d = std::max(decimals, 4);
  // Without an F and with at most one group, only this message is printed.
  if (res.f == core::blankValue && set.count <= 1) {
    report::writeReportLine(st, "\r\n*** Ordinex cannot calculate this statistics\r\n"
                                "    because there is fewer than two groups ***");
    return;
  }
  const core::VariableInfo& x = st.data.dict.variables[size_t(xVariable)];
  report::writeReportLine(st, "");
  report::writeReportLine(st, "Variable" + codedBlanks(28) + "Mean" + codedBlanks(4) + "Std Dev" +
                                  codedBlanks(4) + "Minimum" + codedBlanks(3) + "Maximum  Cases");
  report::writeReportLine(st, "");
  report::writeReportLine(
      st, "Entire Population" + codedBlanks(12) + descriptiveLineText(st, set.total, d, decimals));
  report::writeReportLine(st, "");
  for (int g = 0; g < set.count; ++g) {
    const MomentRecord& r = set.groups[size_t(g)];
    // Value labels are cut to 12 characters so that the columns stay aligned.
    const std::string label = data::valueLabelOf(labels, r.key).substr(0, 12);
    report::writeReportLine(
        st, report::padRight(x.name, 8) +
                formatCategoryValue(st, xVariable, r.key, 8, xDecimals) + " " +
                report::padRight(label, 12) + descriptiveLineText(st, r, d, decimals));
  }
}

void admitMeansStrings(core::ProgramState& st) {
  const auto& d = st.data;
  const int vy = d.yList.vars[size_t(st.run.pairY)];
  // String variables are allowed only in the Means form, and only when Y is numeric.
  st.stringVariablesAllowed =
      st.options.meansAsOneway == 0 && core::isNumericType(d.dict.variables[size_t(vy)].type);
}

data::PairAccumulation streamMeansOneway(core::ProgramState& st) {
  const core::OptionSet& o = st.options;
  const bool oneway = o.meansAsOneway != 0;
  const int vx = st.data.xList.vars[size_t(st.run.pairX)];
  GroupingRule rule;
  rule.filterRange = oneway;
  rule.low = o.onewayRangeLow;
  rule.high = o.onewayRangeHigh;
  // A non-numeric X makes the keys text, so they are matched byte by byte.
  rule.keysAsText = !core::isNumericType(st.data.dict.variables[size_t(vx)].type);
  // The shared pointer gives both callbacks the same set and keeps it alive after this function
  // returns.
  auto groups = std::make_shared<GroupSet>();
  return {[groups, rule](std::span<const data::PairValue> pairs) {
            // The total is held in a local for the whole batch and written back once the batch is
            // done.
            MomentRecord total = groups->total;
            for (const data::PairValue& p : pairs) addGroupPair(*groups, total, rule, p.x, p.y);
            groups->total = total;
          },
          [groups, oneway, vx](core::ProgramState& st, const data::PairTally& tally,
                                       const data::PairWalk&) {
            const core::OptionSet& o = st.options;
            const bool intervals = oneway && o.onewayDescriptives != 0;
            // Level 0 makes computeOneWay skip the intervals, unless this is Oneway with
            // descriptives asked for.
            const OneWayResults res =
                computeOneWay(*groups, intervals ? o.onewayConfidenceLevel : 0);
            if (oneway) {
              writeOnewayReport(st, res, tally.printDecimalsY);
            } else {
              writeMeansReport(st, res, vx, data::loadValueLabels(st, vx), tally.printDecimalsX,
                               tally.printDecimalsY);
            }
          }};
}

}  // namespace procedures
