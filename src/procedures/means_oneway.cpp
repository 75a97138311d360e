#include "procedures/means_oneway.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "data/analysis_checks.h"
#include "data/value_labels.h"
#include "data/value_store.h"
#include "numeric/distributions.h"
#include "numeric/real48.h"
#include "procedures/category_value.h"
#include "report/report_writer.h"

namespace procedures {

namespace {

double r48(double x) { return numeric::roundReal48(x); }

bool sameKey(double a, double b, bool asText) {
  return asText ? std::memcmp(&a, &b, sizeof a) == 0 : a == b;
}

// Ascending as doubles; 8 stored characters may read as NaN, which goes last
// so that the order stays strict.
bool keyBefore(const MomentRecord& a, const MomentRecord& b) {
  if (std::isnan(b.key)) return !std::isnan(a.key);
  return a.key < b.key;
}

}  // namespace

void buildGroups(GroupSet& set, const core::ValueStore& store, const GroupingRule& rule) {
  set.total = MomentRecord{};
  set.count = 0;
  set.tooMany = false;
  for (const core::ValueEntry& e : store.entries) {
    const double x = e.first;
    if (rule.filterRange && (x < rule.low || x > rule.high)) continue;
    int g = 0;
    while (g < set.count && !sameKey(set.groups[size_t(g)].key, x, rule.keysAsText)) ++g;
    if (g == set.count) {
      if (set.count == maxGroups) {
        set.tooMany = true;
        continue;
      }
      set.groups[size_t(g)] = MomentRecord{};
      set.groups[size_t(g)].key = x;
      ++set.count;
    }
    addObservation(set.total, e.second);
    addObservation(set.groups[size_t(g)], e.second);
  }
}

OneWayResults oneWayF(const core::ValueStore& store, const GroupingRule& rule) {
  OneWayResults res;
  GroupSet& set = res.set;
  buildGroups(set, store, rule);
  const int k = set.count;
  const MomentRecord& total = set.total;
  if (k > 1 && !set.tooMany) {
    // Deviations of the group means from the grand mean, and the groups' own
    // sums of squared deviations: no difference of two large sums.
    double between = 0, within = 0;
    bool someGroupVaries = false;
    for (int g = 0; g < k; ++g) {
      const MomentRecord& r = set.groups[size_t(g)];
      const double d = meanDifference(r, total);
      between += r.n * d * d;
      within += r.sumSquaredDeviations;
      someGroupVaries = someGroupVaries || varies(r);
    }
    res.ssBetween = r48(between);
    res.ssWithin = someGroupVaries ? r48(within) : 0;
    res.ssTotal = r48(total.sumSquaredDeviations);
    const double n = total.n;
    if (n - k != 0 && res.ssBetween * res.ssWithin != 0) {
      res.f = r48((res.ssBetween / (k - 1)) / (res.ssWithin / (n - k)));
      res.p = numeric::fProbability(res.f, k - 1, n - k);
    }
  }
  std::sort(set.groups.begin(), set.groups.begin() + k, keyBefore);
  for (int g = 0; g < k; ++g) finishVariance(set.groups[size_t(g)]);
  finishVariance(set.total);
  return res;
}

std::string writeGroupLine(const core::ProgramState& st, const OneWayResults& res, int g,
                           int decimals, int level) {
  const MomentRecord& r = g == 0 ? res.set.total : res.set.groups[size_t(g - 1)];
  std::string line = g == 0 ? " Total" : " Grp " + report::intToText(g, 1);
  line += report::formatNumber(st, r.n, 10, 0) + report::formatNumber(st, r.mean, 12, decimals);
  if (varies(r)) {
    const double p = 1 - (1 - level / 100.0) / 2;
    const double t = numeric::tQuantile(p, int32_t(r.n - 1));
    const double s = r.standardDeviation;
    const double se = s / std::sqrt(r.n);
    line += report::formatNumber(st, s, 12, decimals) + report::formatNumber(st, se, 12, decimals) +
            report::formatNumber(st, r.mean - t * se, 12, decimals) + " To" +
            report::formatNumber(st, t * se + r.mean, 12, decimals);
  }
  return line;
}

void writeOnewayReport(core::ProgramState& st, const OneWayResults& res, int decimals) {
  using report::blanks;
  const int d = std::max(decimals, 4);
  const GroupSet& set = res.set;
  st.run.groupCount = int16_t(set.count);
  st.run.tooManyValues = set.tooMany;
  // Cases whose X lies outside the Range of X enter no group: say how many.
  const int low = st.options.onewayRangeLow, high = st.options.onewayRangeHigh;
  const auto outside = std::count_if(st.data.store.entries.begin(), st.data.store.entries.end(),
                                     [=](const core::ValueEntry& e) {
                                       return e.first < low || e.first > high;
                                     });
  if (outside > 0)
    report::writeReportLine(st, "\r\n " + std::to_string(outside) +
                                    " cases with X outside the range " + std::to_string(low) +
                                    " to " + std::to_string(high) + " left out");
  if (!data::checkGroups(st, res.f)) return;
  const int k = set.count;
  const double n = set.total.n;
  report::writeReportLine(st, "\r\n" + blanks(34) + "Sum of" + blanks(9) + "Mean" + blanks(12) +
                                  "F" + blanks(6) + "F");
  report::writeReportLine(st, blanks(7) + "Source" + blanks(11) + "D.F." + blanks(5) + "Squares" +
                                  blanks(7) + "Squares" + blanks(9) + "Ratio  Prob.\r\n");
  report::writeReport(st, " Between Groups" + report::intToText(k - 1, 12) +
                              report::formatNumber(st, res.ssBetween, 14, d) +
                              report::formatNumber(st, res.ssBetween / (k - 1), 14, d));
  report::writeReportLine(
      st, report::formatNumber(st, res.f, 13, 4) +
              report::formatNumber(st, numeric::fProbability(res.f, k - 1, n - k), 7, 4));
  report::writeReportLine(st, "");
  report::writeReportLine(st, " Within Groups " + report::formatNumber(st, n - k, 12, 0) +
                                  report::formatNumber(st, res.ssWithin, 14, d) +
                                  report::formatNumber(st, res.ssWithin / (n - k), 14, d) + "\r\n");
  report::writeReportLine(st, " Total" + blanks(9) + report::formatNumber(st, n - 1, 12, 0) +
                                  report::formatNumber(st, res.ssTotal, 14, d));
  if (st.options.onewayDescriptives == 0) return;
  const int level = st.options.onewayConfidenceLevel;
  report::writeReport(st, "\r\n\r\n Group" + blanks(5) + "Count" + blanks(8) + "Mean" + blanks(5) +
                              "Std Dev" + blanks(5) + "Std Err");
  report::writeReportLine(st, report::intToText(level, 5) + " Pct Conf Int for Mean");
  report::writeReportLine(st, "");
  for (int g = 1; g <= k; ++g) report::writeReportLine(st, writeGroupLine(st, res, g, d, level));
  report::writeReportLine(st, "");
  report::writeReportLine(st, writeGroupLine(st, res, 0, d, level));
}

void writeMeansReport(core::ProgramState& st, const OneWayResults& res, int xVariable,
                      const core::ValueLabelTable& labels, int decimals) {
  using report::blanks;
  const GroupSet& set = res.set;
  // Mean and standard deviation with at least 4 decimals, as Oneway prints them;
  // the extremes are values of the variable and keep its own.
  const int d = std::max(decimals, 4);
  if (res.f == core::blankValue && set.count <= 1) {
    report::writeReportLine(st, "\r\n*** Ordinex cannot calculate this statistics\r\n"
                                "    because there is fewer than two groups ***");
    return;
  }
  const core::VariableInfo& x = st.data.dict.variables[size_t(xVariable)];
  report::writeReportLine(st, "");
  report::writeReportLine(st, "Variable" + blanks(28) + "Mean" + blanks(4) + "Std Dev" + blanks(4) +
                                  "Minimum" + blanks(3) + "Maximum  Cases");
  report::writeReportLine(st, "");
  report::writeReportLine(st, "Entire Population" + blanks(12) +
                                  descriptiveLineText(st, set.total, d, decimals));
  report::writeReportLine(st, "");
  for (int g = 0; g < set.count; ++g) {
    const MomentRecord& r = set.groups[size_t(g)];
    const std::string label = data::valueLabelOf(labels, r.key).substr(0, 12);
    report::writeReportLine(
        st, report::padRight(x.name, 8) +
                formatCategoryValue(st, xVariable, r.key, 8, st.data.store.printDecimalsX) + " " +
                report::padRight(label, 12) + descriptiveLineText(st, r, d, decimals));
  }
}

void runMeansOneway(core::ProgramState& st) {
  auto& d = st.data;
  const bool oneway = st.options.meansAsOneway != 0;
  for (int y = 1; y <= d.yList.count; ++y) {
    for (int x = 1; x <= d.xList.count; ++x) {
      const int vx = d.xList.vars[size_t(x)], vy = d.yList.vars[size_t(y)];
      if (vx == vy || st.abortFlag) continue;
      st.run.pairX = int16_t(x);
      st.run.pairY = int16_t(y);
      const core::VariableInfo& xInfo = d.dict.variables[size_t(vx)];
      // Means may group by a string or date variable when the values are numbers.
      st.stringVariablesAllowed = !oneway && core::isNumericType(d.dict.variables[size_t(vy)].type);
      data::collectPairs(st, x, y);
      const core::ValueLabelTable labels = data::loadValueLabels(st, vx);
      report::writeReport(st, oneway ? "ONEWAY" : "MEAN");
      data::writePairHeading(st, vy, vx, "by ");
      if (data::checkPair(st, x, y)) {
        GroupingRule rule;
        rule.filterRange = oneway;
        rule.low = st.options.onewayRangeLow;
        rule.high = st.options.onewayRangeHigh;
        rule.keysAsText = !core::isNumericType(xInfo.type);
        const OneWayResults res = oneWayF(d.store, rule);
        data::writeSelectionHeader(st);
        if (oneway) writeOnewayReport(st, res, d.store.printDecimalsY);
        else writeMeansReport(st, res, vx, labels, d.store.printDecimalsY);
      }
      data::releaseProcedureMemory(st);
      report::reportEnd(st);
    }
  }
}

}  // namespace procedures
