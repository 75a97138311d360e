#include "simulation/simulation_report.h"

#include <algorithm>

#include "numeric/distributions.h"
#include "procedures/histogram.h"
#include "procedures/univariate_stats.h"
#include "report/number_format.h"
#include "report/report_writer.h"
#include "simulation/estimators.h"

namespace simulation {

namespace {

// Q of any argument: the upper tail of the standard normal.
double upperTail(double t) { return t >= 0 ? numeric::normalUpperTail(t) : 1 - numeric::normalUpperTail(-t); }

std::string intervalText(const core::ProgramState& st, const IntervalLimits& l, int d) {
  if (l.lower == core::blankValue || l.upper == core::blankValue) return report::blanks(20);
  return "[" + report::formatNumber(st, l.lower, 10, d) + "," + report::formatNumber(st, l.upper, 10, d) + "]";
}

// Codes outside the always-corrected set get the corrected interval only when
// each sample is as large as the data.
bool biasCorrected(const SimulationRun& run) { return inBiasCorrectSet(run.code) || run.ns == run.n; }

void writeConfidenceIntervals(core::ProgramState& st, const SimulationRun& run) {
  const core::ValueStore& v = st.data.store;
  const bool corrected = biasCorrected(run);
  report::writeReport(st, "\r\nBootstrap Confidence intervals");
  report::writeReportLine(st, corrected ? report::blanks(15) + "  Bias Corrected\r\n" : "\r\n");
  int32_t below = 0;
  for (const core::ValueEntry& e : v.entries)
    if (e.first < run.observed) ++below;
  const double p0 = double(below) / run.b;
  double levels[4];
  const int count = confidenceLevels(st.options.simConfidenceLevel, levels);
  for (int i = 0; i < count; ++i) {
    const double a = (100 - levels[i]) / 200;
    if (int32_t(run.b * a) < 1) continue;
    std::string line = report::formatNumber(st, levels[i], 8, 1) + "%" + report::blanks(4) +
                       intervalText(st, percentileInterval(v, a, a), run.decimals);
    if (corrected && p0 > 0 && p0 < 1) {
      const TailShares s = biasCorrectedShares(p0, a);
      line += report::blanks(7) + intervalText(st, percentileInterval(v, s.below, s.above), run.decimals);
    }
    report::writeReportLine(st, line);
  }
}

void writeRejectionTable(core::ProgramState& st, const SimulationRun& run) {
  const core::OptionSet& o = st.options;
  const core::ValueStore& v = st.data.store;
  const bool upper = inUpperTailSet(run.code);
  if (run.command == Bivariate) report::writeReportLine(st, "\r\n BOOTSTRAP POWER ESTIMATE");
  if (run.command == RandomPairing) report::writeReportLine(st, "\r\n SUBSAMPLING TYPE I ERROR ESTIMATE");
  report::writeReportLine(st, upper ? "\r\n" + report::blanks(25) + "2 tails\r\n"
                                    : "\r\n" + report::blanks(26) + "1 tail" + report::blanks(4) + "2 tails\r\n");
  const double t = upper || run.command == Bivariate ? 1 : 2;
  const bool alphaGiven = o.simAlpha != core::systemMissing;
  const double alphas[4] = {0.01, 0.05, 0.10, o.simAlpha};
  for (int i = 0; i < (alphaGiven ? 4 : 3); ++i) {
    const double alpha = alphas[i];
    const double a = countBelow(v, alpha), b = countBelow(v, i == 3 ? alpha * 0.5 : alpha / 2);
    std::string line = report::blanks(8) + "at \xE0 =" + report::formatNumberLeft(st, alpha, 6, 4) +
                       report::formatNumber(st, 100 * a / (run.b * t), 11, 1) + "%";
    if (!upper) line += report::formatNumber(st, 100 * b / run.b, 10, 1) + "%";
    report::writeReportLine(st, line);
  }
}

}  // namespace

double sortedEstimate(const core::ValueStore& results, int32_t k) {
  return results.at(std::min(k, results.pairCount())).first;
}

IntervalLimits percentileInterval(const core::ValueStore& v, double pl, double pu) {
  const double b = v.pairCount();
  auto limit = [&](double pos) {
    const int32_t k = int32_t(pos);
    if (k < 1) return core::blankValue;
    const double f = pos - k;
    const double lo = sortedEstimate(v, k);
    return lo + (sortedEstimate(v, k + 1) - lo) * f;
  };
  return {limit(b * pl), limit(b * (1 - pu))};
}

TailShares biasCorrectedShares(double p0, double a) {
  const double z0 = numeric::normalDeviate(p0);  // |z0|
  const double z = numeric::normalDeviate(a);
  const double lowerPoint = p0 < 0.5 ? upperTail(2 * z0 + z) : upperTail(z - 2 * z0);
  const double upperPoint = p0 < 0.5 ? 1 - upperTail(z - 2 * z0) : 1 - upperTail(2 * z0 + z);
  return {lowerPoint, 1 - upperPoint};
}

int confidenceLevels(double v, double levels[4]) {
  int n = 0;
  auto extra = [&](double lo, double hi) {
    if (v > lo && v < hi) levels[n++] = v;
  };
  extra(0, 90);
  levels[n++] = 90;
  extra(90, 95);
  levels[n++] = 95;
  extra(95, 99);
  levels[n++] = 99;
  extra(99, 100);
  return n;
}

int32_t countBelow(const core::ValueStore& results, double alpha) {
  int32_t c = 0;
  for (const core::ValueEntry& e : results.entries)
    if (e.second < alpha) ++c;
  return c;
}

void writeSimulationHeading(core::ProgramState& st, const SimulationRun& run) {
  report::writeReportLine(st, "\r\n  Using " + report::intToText(run.b, 3) + " subsampling with " +
                                  report::intToText(run.ns, 1) + " observations" + "  (Seed = " +
                                  report::intToText(int32_t(run.seed), 0) + ")");
  report::writeReportLine(st, "\r\n  " + std::string(estimatorName(run.code)) + " = " +
                                  report::formatNumber(st, run.observed, 8, run.decimals));
}

void writeSimulationReport(core::ProgramState& st, const SimulationRun& run) {
  const core::OptionSet& o = st.options;
  if (o.simDescriptive) {
    report::writeReportLine(st, "\r\nEstimator's descriptive statistics");
    const procedures::ColumnSummary s = procedures::shapeStatistics(st.data.store, {});
    procedures::writeStatisticsBlock(st, s, procedures::statisticDecimals(st.data.store));
  }
  if (o.simConfidence) writeConfidenceIntervals(st, run);
  if (o.simPercentiles) procedures::writePercentileTable(st, st.data.store, o.simPercentileCount);
  if (o.simHistogram) {
    procedures::HistogramSettings h;
    h.vertical = o.simVertical != 0;
    h.normal = o.simNormal != 0;
    h.intervals = o.simIntervals;
    h.minimum = o.simHistMinimum;
    h.increment = o.simHistIncrement;
    procedures::writeHistogram(st, procedures::computeHistogram(h, st.data.store, o.outputWidth));
  }
  if (o.simRejectionRate && !inNoTestSet(run.code)) writeRejectionTable(st, run);
}

}  // namespace simulation
