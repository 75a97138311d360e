#include "procedures/t_test.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "data/analysis_checks.h"
#include "data/value_store.h"
#include "numeric/distributions.h"
#include "numeric/real48.h"
#include "procedures/regression_sums.h"
#include "report/report_writer.h"

namespace procedures {

namespace {

double r48(double x) { return numeric::roundReal48(x); }

const std::string bar(1, report::verticalBar);

// A one-tailed probability scaled to the tails asked for; blank stays blank.
double tailed(const core::ProgramState& st, double p) {
  if (p == core::blankValue) return p;
  return st.options.twoTailed ? 2 * p : p;
}

char tailDigit(const core::ProgramState& st) { return st.options.twoTailed ? '2' : '1'; }

}  // namespace

TTestResults tTestValue(const core::ValueStore& store, bool independent, int16_t g1, int16_t g2) {
  TTestResults res;
  auto& [all, first, second] = res.records;
  double scale = 0;  // the largest magnitude of a paired value
  for (const core::ValueEntry& e : store.entries) {
    const double x = e.first, y = e.second;
    if (independent) {
      if (x == g1) addObservation(first, y);
      else if (x == g2) addObservation(second, y);
      else continue;
      addObservation(all, y);
    } else {
      addObservation(first, x);
      addObservation(second, y);
      addObservation(all, x - y);
      scale = std::max({scale, std::fabs(x), std::fabs(y)});
    }
  }
  const bool bothVary = varies(first) && varies(second);
  for (MomentRecord& r : res.records) finishVariance(r);
  if (!bothVary) return res;
  const double n1 = first.n, v1 = first.variance;
  const double n2 = second.n, v2 = second.variance;
  if (independent) {
    const double difference = meanDifference(first, second);
    const double e1 = v1 / n1, e2 = v2 / n2;
    res.t = r48(difference / std::sqrt(e1 + e2));
    const double pooled = ((n1 - 1) * v1 + (n2 - 1) * v2) / (n1 + n2 - 2);
    res.pooledT = r48(difference / std::sqrt(pooled / n1 + pooled / n2));
    res.separateDf = r48((e1 + e2) * (e1 + e2) / (e1 * e1 / (n1 - 1) + e2 * e2 / (n2 - 1)));
    res.firstVariesMore = v1 > v2;
    res.varianceRatio = r48(v1 > v2 ? v1 / v2 : v2 / v1);
    res.df = res.separateDf;
  } else if (all.maximum - all.minimum > 4 * DBL_EPSILON * scale) {
    // Differences that part only by the representation of the values (1.1 - 1
    // against 2.1 - 2) are equal: what they differ by is no spread of the data.
    res.t = r48(all.mean / std::sqrt(all.variance / all.n));
  } else if (all.mean != 0) {
    // Equal differences other than 0: no spread to divide by, the sign is all there is.
    res.t = all.mean > 0 ? 99 : -99;
  }
  if (!independent) res.df = all.n - 1;
  if (res.t != core::blankValue) res.p = numeric::studentTOneTailed(res.t, res.df);
  return res;
}

std::string groupSummaryText(const core::ProgramState& st, const MomentRecord& r, int d) {
  if (r.n == 0) return "";
  const double s = r.standardDeviation;
  return report::formatNumber(st, r.n, 7, 0) + report::formatNumber(st, r.mean, 13, d) +
         report::formatNumber(st, s, 11, d) + report::formatNumber(st, s / std::sqrt(r.n), 10, d);
}

void writeIndependentReport(core::ProgramState& st, const TTestResults& res, int xVariable,
                            int d) {
  using report::blanks;
  using report::formatNumber;
  const MomentRecord &first = res.records[1], &second = res.records[2];
  if (first.n * second.n == 0) {
    report::writeReportLine(st, "\r\n*** Fewer than two non empty groups ***");
    return;
  }
  report::writeReportLine(st, "\r\n" + blanks(20) + "Number" + blanks(15) + "Standard" + blanks(3) +
                                  "Standard");
  report::writeReportLine(st, blanks(19) + "of Cases" + blanks(5) + "Mean" + blanks(4) +
                                  "Deviation" + blanks(5) + "Error\r\n");
  const std::string& name = st.data.dict.variables[size_t(xVariable)].name;
  const int16_t codes[] = {st.options.ttestGroup1, st.options.ttestGroup2};
  for (int g = 1; g <= 2; ++g)
    report::writeReportLine(st, report::padRight(name, 8) + " = " +
                                    report::padRight(report::intToText(codes[g - 1], 0), 5) + " " +
                                    groupSummaryText(st, res.records[size_t(g)], d));
  if (res.t == core::blankValue) {
    report::writeReportLine(st, "\r\n*** No variance for independent sample t-test ***");
    return;
  }
  const std::string tail(1, tailDigit(st));
  const std::string divider = blanks(15) + bar + blanks(27) + bar;
  report::writeReportLine(st, "\r\n\r\n" + blanks(15) + bar + " Pooled Variance Estimate  " + bar +
                                  " Separate Variance Estimate");
  report::writeReportLine(st, divider);
  report::writeReportLine(st, blanks(4) + "F" + blanks(3) + tail + "-tail " + bar + blanks(4) + "t" +
                                  blanks(3) + "Degrees of  " + tail + "-tail " + bar + blanks(4) +
                                  "t" + blanks(3) + "Degrees of" + blanks(3) + tail + "-tail");
  report::writeReportLine(st, "  Value  Prob. " + bar + "  Value" + blanks(3) + "Freedom" +
                                  blanks(4) + "Prob. " + bar + "  Value" + blanks(3) + "Freedom" +
                                  blanks(5) + "Prob.");
  report::writeReportLine(st, divider);
  const double pooledDf = first.n + second.n - 2;
  const double dfa = (res.firstVariesMore ? first.n : second.n) - 1;
  const double dfb = (res.firstVariesMore ? second.n : first.n) - 1;
  report::writeReportLine(
      st, formatNumber(st, res.varianceRatio, 7, 2) +
              formatNumber(st, 2 * numeric::fProbability(res.varianceRatio, dfa, dfb), 6, 3) +
              "  " + bar + formatNumber(st, res.pooledT, 7, 2) + formatNumber(st, pooledDf, 8, 0) +
              formatNumber(st, tailed(st, numeric::studentTOneTailed(res.pooledT, pooledDf)), 10, 3) +
              "  " + bar + formatNumber(st, res.t, 7, 2) + formatNumber(st, res.separateDf, 10, 2) +
              formatNumber(st, tailed(st, numeric::studentTOneTailed(res.t, res.separateDf)), 10, 3));
}

void writePairedReport(core::ProgramState& st, const TTestResults& res, double r, int xVariable,
                       int yVariable, int xDecimals, int yDecimals) {
  using report::blanks;
  using report::formatNumber;
  const auto& vars = st.data.dict.variables;
  report::writeReportLine(st, "\r\nVariable" + blanks(10) + "Number" + blanks(15) +
                                  "Standard   Standard");
  report::writeReportLine(st, blanks(17) + "of Cases" + blanks(5) + "Mean" + blanks(4) +
                                  "Deviation" + blanks(5) + "Error\r\n");
  report::writeReportLine(st, report::padRight(vars[size_t(xVariable)].name, 16) +
                                  groupSummaryText(st, res.records[1], xDecimals));
  report::writeReportLine(st, report::padRight(vars[size_t(yVariable)].name, 16) +
                                  groupSummaryText(st, res.records[2], yDecimals));
  report::writeReportLine(st, "\r\n");
  const std::string tail(1, tailDigit(st));
  report::writeReportLine(st, " Difference" + blanks(3) + "Standard  Standard " + bar + blanks(8) +
                                  tail + "-tail " + bar + blanks(5) + "t" + blanks(4) +
                                  "Degree of  " + tail + "-Tail");
  report::writeReportLine(st, blanks(4) + "Mean" + blanks(5) + "Deviation" + blanks(3) + "Error" +
                                  blanks(3) + bar + "  Corr.  Prob. " + bar + blanks(3) + "Value" +
                                  blanks(3) + "freedom" + blanks(4) + "Prob.");
  report::writeReportLine(st, blanks(33) + bar + blanks(15) + bar);
  const MomentRecord& diff = res.records[0];
  const int32_t n = int32_t(diff.n);
  // Without cases there is no difference to describe; blanks rather than 0/0.
  const double mean = n > 0 ? diff.mean : core::blankValue;
  const double sd = n > 0 ? diff.standardDeviation : core::blankValue;
  const double se = n > 0 ? sd / std::sqrt(diff.n) : core::blankValue;
  const double rProb =
      r == core::blankValue ? core::blankValue : tailed(st, numeric::correlationProbability(r, n));
  const double tProb = res.t == core::blankValue
                           ? core::blankValue
                           : tailed(st, numeric::studentTOneTailed(res.t, n - 1));
  report::writeReportLine(
      st, formatNumber(st, mean, 10, 4) + formatNumber(st, sd, 10, 4) + formatNumber(st, se, 10, 4) +
              blanks(3) + bar + formatNumber(st, r, 6, 3) + formatNumber(st, rProb, 8, 3) + " " +
              bar + formatNumber(st, res.t, 8, 2) +
              (n > 0 ? report::intToText(n - 1, 8) : std::string(8, ' ')) +
              formatNumber(st, tProb, 10, 3));
}

void runTTest(core::ProgramState& st) {
  auto& d = st.data;
  const bool independent = st.options.ttestIndependent != 0;
  for (int x = 1; x <= d.xList.count; ++x) {
    for (int y = 1; y <= d.yList.count; ++y) {
      const int vx = d.xList.vars[size_t(x)], vy = d.yList.vars[size_t(y)];
      if (vx == vy || st.abortFlag) continue;
      st.run.pairX = int16_t(x);
      st.run.pairY = int16_t(y);
      data::collectPairs(st, x, y);
      const int dx = std::max<int>(d.store.printDecimalsX, 3);
      const int dy = std::max<int>(d.store.printDecimalsY, 3);
      report::writeReport(st, independent ? "INDEPENDENT SAMPLES T-TEST" : "PAIRED SAMPLES T-TEST");
      data::writePairHeading(st, vy, vx, "With ");
      if (data::checkPair(st, x, y)) {
        const TTestResults res =
            tTestValue(d.store, independent, st.options.ttestGroup1, st.options.ttestGroup2);
        data::writeSelectionHeader(st);
        if (independent) writeIndependentReport(st, res, vx, dy);
        else writePairedReport(st, res, accumulateRegression(d.store).r, vx, vy, dx, dy);
        report::writeReportLine(st, "");
      }
      data::releaseProcedureMemory(st);
      report::reportEnd(st);
    }
  }
}

}  // namespace procedures
