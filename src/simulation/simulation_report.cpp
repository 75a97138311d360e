/*
 * Turns the sorted estimates of a run into its report. computeSimulationResults fills one
 * SimulationResults with the summary, confidence intervals, percentiles, histogram and rejection
 * table that the options ask for. writeSimulationReport then prints only the parts that are
 * present. Percentile limits interpolate between neighbouring sorted estimates. Bias-corrected
 * limits move the tail shares using the normal deviate of p0, the share of estimates below the
 * observed value. The heading is written separately, before the drawing starts.
 */
#include "simulation/simulation_report.h"

#include <algorithm>

#include "core/estimator_table.h"
#include "numeric/distributions.h"
#include "report/number_format.h"
#include "report/report_writer.h"

namespace simulation {

namespace {

// Q of any argument: the upper tail of the standard normal.
double upperTail(double t) { return t >= 0 ? numeric::normalUpperTail(t) : 1 - numeric::normalUpperTail(-t); }

// Codes outside the always-corrected set get the corrected interval only when
// each sample is as large as the data.
bool biasCorrected(const SimulationRun& run) {
  // With ns equal to n, every estimator gets the corrected interval.
  return core::estimator(run.code).biasCorrected || run.ns == run.n;
}

void computeIntervals(SimulationResults& r, const SimulationRun& run, const core::ValueStore& v,
                      double extraLevel) {
  r.correctedHeading = biasCorrected(run);
  // Ties with the observed value are not counted as below.
  for (const core::ValueEntry& e : v.entries)
    if (e.first < run.observed) ++r.below;
  // For example, 400 of 1000 estimates below the observed value give p0 = 0.4.
  const double p0 = double(r.below) / run.b;
  double levels[4];
  const int count = confidenceLevels(extraLevel, levels);
  for (int i = 0; i < count; ++i) {
    // a is the share left on each side: 95 gives 0.025.
    const double a = (100 - levels[i]) / 200;
    // A level whose tail holds less than one estimate is skipped: B = 20 at 99 gives 0.1.
    if (int32_t(run.b * a) < 1) continue;
    ConfidenceLine line{levels[i], percentileInterval(v, a, a), std::nullopt};
    // At p0 of 0 or 1 the deviate has no finite value, so the corrected interval is left out.
    if (r.correctedHeading && p0 > 0 && p0 < 1) {
      const TailShares s = biasCorrectedShares(p0, a);
      line.biasCorrected = percentileInterval(v, s.below, s.above);
    }
    r.intervals.push_back(line);
  }
}

void computeRejectionTable(SimulationResults& r, const SimulationRun& run, const core::ValueStore& v,
                           double simAlpha) {
  r.upperTail = core::estimator(run.code).upperTail;
  // The one-tail column is divided by B when the estimator has one rejection region or the command
  // is Bivariate, and by 2B otherwise.
  const double t = r.upperTail || run.command == Bivariate ? 1 : 2;
  const bool alphaGiven = simAlpha != core::systemMissing;
  const double alphas[4] = {0.01, 0.05, 0.10, simAlpha};
  for (int i = 0; i < (alphaGiven ? 4 : 3); ++i) {
    const double alpha = alphas[i];
    // a counts probabilities below alpha, b those below alpha / 2.
    const double a = countBelow(v, alpha), b = countBelow(v, alpha / 2);
    // With B = 1000, 60 results below 0.05 and t = 2, the first column is 3%.
    r.rejection.push_back({alpha, 100 * a / (run.b * t), 100 * b / run.b});
  }
}

std::string intervalText(const core::ProgramState& st, const IntervalLimits& l, int d) {
  // A missing limit prints as 20 blanks, keeping the columns aligned.
  if (l.lower == core::blankValue || l.upper == core::blankValue) return report::codedBlanks(20);
  return "[" + report::formatNumber(st, l.lower, 10, d) + "," + report::formatNumber(st, l.upper, 10, d) + "]";
}

void writeConfidenceIntervals(core::ProgramState& st, const SimulationResults& r, int d) {
  report::writeReport(st, "\r\nBootstrap Confidence intervals");
  report::writeReportLine(
      st, r.correctedHeading ? report::codedBlanks(15) + "  Bias Corrected\r\n" : "\r\n");
  for (const ConfidenceLine& l : r.intervals) {
    std::string line = report::formatNumber(st, l.level, 8, 1) + "%" + report::codedBlanks(4) +
                       intervalText(st, l.percentile, d);
    if (l.biasCorrected) line += report::codedBlanks(7) + intervalText(st, *l.biasCorrected, d);
    report::writeReportLine(st, line);
  }
}

void writeRejectionTable(core::ProgramState& st, const SimulationRun& run, const SimulationResults& r) {
  if (run.command == Bivariate) report::writeReportLine(st, "\r\n BOOTSTRAP POWER ESTIMATE");
  if (run.command == RandomPairing) report::writeReportLine(st, "\r\n SUBSAMPLING TYPE I ERROR ESTIMATE");
  // Upper-tail estimators print a single column heading, matching the single column below.
  report::writeReportLine(st, r.upperTail ? "\r\n" + report::codedBlanks(25) + "2 tails\r\n"
                                          : "\r\n" + report::codedBlanks(26) + "1 tail" +
                                                report::codedBlanks(4) + "2 tails\r\n");
  for (const RejectionRow& row : r.rejection) {
    std::string line = report::codedBlanks(8) +
                       "at \xE0 =" + report::formatNumberLeft(st, row.alpha, 6, 4) +
                       report::formatNumber(st, row.firstColumn, 11, 1) + "%";
    if (!r.upperTail) line += report::formatNumber(st, row.twoTails, 10, 1) + "%";
    report::writeReportLine(st, line);
  }
}

}  // namespace

double sortedEstimate(const core::ValueStore& results, int32_t k) {
  // Clamping k to B makes v(B + 1) equal v(B), so interpolation at the last position stays in
  // range.
  return results.at(std::min(k, results.pairCount())).first;
}

IntervalLimits percentileInterval(const core::ValueStore& v, double pl, double pu) {
  const double b = v.pairCount();
  // The position B * share is split into its integer part k and fraction f, and the limit is v(k)
  // + f * (v(k+1) - v(k)). For example, B = 99 with share 0.05 gives 4.95, so the limit is v(4) +
  // 0.95 * (v(5) - v(4)).
  auto limit = [&](double pos) {
    const int32_t k = int32_t(pos);
    if (k < 1) return core::blankValue;
    const double f = pos - k;
    const double lo = sortedEstimate(v, k);
    return lo + (sortedEstimate(v, k + 1) - lo) * f;
  };
  // The upper position is B * (1 - pu): B = 1000 with pu = 0.025 gives v(975).
  return {limit(b * pl), limit(b * (1 - pu))};
}

TailShares biasCorrectedShares(double p0, double a) {
  const double z0 = numeric::normalDeviate(p0);  // |z0|
  const double z = numeric::normalDeviate(a);
  // Since z0 is an absolute value, the branch on p0 restores its sign. At p0 = 0.5, z0 = 0 and
  // both branches give upperTail(z).
  const double lowerPoint = p0 < 0.5 ? upperTail(2 * z0 + z) : upperTail(z - 2 * z0);
  const double upperPoint = p0 < 0.5 ? 1 - upperTail(z - 2 * z0) : 1 - upperTail(2 * z0 + z);
  // The upper share is what lies above the upper point.
  return {lowerPoint, 1 - upperPoint};
}

// The extra level is inserted in ascending order only when strictly between its neighbours. v = 80
// gives 80, 90, 95, 99 (4 levels), while v = 95 or 0 adds nothing (3 levels).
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

// The second column of each result is its test probability.
int32_t countBelow(const core::ValueStore& results, double alpha) {
  int32_t c = 0;
  for (const core::ValueEntry& e : results.entries)
    if (e.second < alpha) ++c;
  return c;
}

SimulationResults computeSimulationResults(const SimulationRun& run, const core::ValueStore& sorted,
                                           const core::OptionSet& o) {
  SimulationResults r;
  const procedures::AscendingValues values = procedures::ascendingValues(sorted);
  // The estimates are in ascending order already: their moments are those of the sorted column.
  if (o.simDescriptive) {
    r.summary = procedures::columnSummary(procedures::columnMoments(sorted, 1), values);
    r.summaryDecimals = procedures::statisticDecimals(sorted);
  }
  r.confidence = o.simConfidence != 0;
  if (r.confidence) computeIntervals(r, run, sorted, o.simConfidenceLevel);
  if (o.simPercentiles)
    r.percentiles = procedures::percentileTable(values, o.simPercentileCount, sorted.printDecimalsX);
  if (o.simHistogram) {
    procedures::HistogramSettings h;
    h.vertical = o.simVertical != 0;
    h.normal = o.simNormal != 0;
    h.intervals = o.simIntervals;
    h.minimum = o.simHistMinimum;
    h.increment = o.simHistIncrement;
    r.histogram = procedures::computeHistogram(h, sorted, o.outputWidth);
  }
  // The table is built only for estimators whose table entry has a test, whatever the option says.
  if (o.simRejectionRate && core::estimator(run.code).test)
    computeRejectionTable(r, run, sorted, o.simAlpha);
  return r;
}

void writeSimulationHeading(core::ProgramState& st, const SimulationRun& run) {
  // The seed is printed so that the run can be repeated exactly by entering it as the option.
  report::writeReportLine(st, "\r\n  Using " + report::intToText(run.b, 3) + " subsampling with " +
                                  report::intToText(run.ns, 1) + " observations" + "  (Seed = " +
                                  report::intToText(int32_t(run.seed), 0) + ")");
  report::writeReportLine(st, "\r\n  " + std::string(core::estimatorName(run.code)) + " = " +
                                  report::formatNumber(st, run.observed, 8, run.decimals));
}

void writeSimulationReport(core::ProgramState& st, const SimulationRun& run,
                           const SimulationResults& r) {
  if (r.summary) {
    report::writeReportLine(st, "\r\nEstimator's descriptive statistics");
    procedures::writeStatisticsBlock(st, *r.summary, r.summaryDecimals);
  }
  if (r.confidence) writeConfidenceIntervals(st, r, run.decimals);
  if (r.percentiles) procedures::writePercentileTable(st, *r.percentiles);
  if (r.histogram) procedures::writeHistogram(st, *r.histogram);
  // An empty rejection list means no table was asked for or the estimator has no test.
  if (!r.rejection.empty()) writeRejectionTable(st, run, r);
}

}  // namespace simulation
