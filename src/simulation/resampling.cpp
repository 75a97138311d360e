#include "simulation/resampling.h"

#include <algorithm>
#include <utility>

#include "data/analysis_checks.h"
#include "data/value_store.h"
#include "numeric/sorting.h"
#include "report/indicator.h"
#include "report/number_format.h"
#include "report/report_writer.h"
#include "platform/terminal.h"
#include "screen/screen.h"
#include "simulation/estimators.h"
#include "simulation/simulation_report.h"

namespace simulation {

namespace {

// Chunks of 200 entries for `count` entries, each taken only while memory allows.
void takeChunks(core::ProgramState& st, int32_t count) {
  for (int32_t c = 0; c < (count + data::storeChunkEntries - 1) / data::storeChunkEntries; ++c)
    if (!data::memoryAvailable(st, data::storeChunkBytes)) return;
}

// The order Spearman's coefficient leaves the cases in when it ranks them where
// they lie: by x, then by y. Its samples are drawn from the cases in that
// order, so a seed gives the samples it always gave.
void orderAsRanked(std::vector<core::ValueEntry>& v) {
  std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

void pollEscape(core::ProgramState& st) {
  if (screen::keyPressed(st.screen) && screen::readKey(st.screen) == screen::key::Escape)
    st.abortFlag = true;
}

}  // namespace

void drawBootstrap(std::vector<core::ValueEntry>& sample,
                   const std::vector<core::ValueEntry>& observed, RandomGenerator& g) {
  const auto n = uint32_t(observed.size());
  for (core::ValueEntry& e : sample) e = observed[randomBelow(g, n)];
}

void drawRandomPairs(std::vector<core::ValueEntry>& sample,
                     const std::vector<core::ValueEntry>& observed, bool exchange,
                     RandomGenerator& g) {
  const auto n = uint32_t(observed.size());
  for (core::ValueEntry& e : sample) {
    const uint32_t c = randomBelow(g, n);
    const uint32_t d = randomBelow(g, n);
    e = {observed[c].first, observed[d].second};
    if (exchange && randomBelow(g, 2) == 1) std::swap(e.first, e.second);
  }
}

void runSimulation(core::ProgramState& st, int command) {
  if (st.abortFlag) return;  // Escape during the collection: reported by the caller
  const core::OptionSet& o = st.options;
  core::ValueStore& observed = st.data.store;
  SimulationRun run;
  run.command = command;
  run.code = command == Univariate ? o.simUnivariateEstimator : o.simEstimator;
  run.n = observed.pairCount();
  EstimatorWork work;
  run.observed = run.n > 0 ? estimate(run.code, observed, o, work) : core::blankValue;
  // Estimating reorders, filters or ranks the data for these codes: the
  // samples are drawn from the data as collected.
  const bool reloads = core::isEstimator(run.code) && core::estimator(run.code).reloads;
  if (reloads) data::collectPairs(st, st.run.pairX, st.run.pairY);
  if (run.code == procedures::Spearman) orderAsRanked(observed.entries);
  run.n = observed.pairCount();
  run.ns = o.simSampleSize > 1 ? o.simSampleSize : run.n;
  run.b = o.simSamplings;

  core::ValueStore sample;
  takeChunks(st, run.ns);
  if (!st.outOfMemoryFlag) sample.entries.resize(size_t(run.ns));
  if (run.observed == core::blankValue || run.n == 0) {
    report::writeReportLine(st, "\r\n*** non valid estimator ***");
    return;
  }
  run.decimals = estimateDecimals(run.code, observed);
  run.seed = runSeed(o.simSeed);
  // A blank seed is the clock's; a recording keeps it for the replay.
  if (o.simSeed == 0) run.seed = platform::clockSeedThrough(st.screen.terminal, run.seed);
  writeSimulationHeading(st, run);
  takeChunks(st, run.b);
  if (st.outOfMemoryFlag) {
    report::writeReportLine(st, "\r\n*** NOT ENOUGH MEMORY ***");
    return;
  }

  // First value the estimate, second its test probability.
  core::ValueStore results;
  results.entries.reserve(size_t(run.b));
  RandomGenerator g{run.seed};
  const bool exchange = exchanges(run.code, o.ttestIndependent != 0);
  const auto& c = st.screen.colours;
  const uint8_t indicator = screen::attr(c.alertFg, c.alertBg);
  int32_t r = 1;
  while (r <= run.b && !st.abortFlag) {
    sample.entries.resize(size_t(run.ns));  // a filtering estimator may have shortened it
    if (command == RandomPairing) drawRandomPairs(sample.entries, observed.entries, exchange, g);
    else drawBootstrap(sample.entries, observed.entries, g);
    sample.sortedBy = 0;
    const double v = estimate(run.code, sample, o, work);
    if (v == core::blankValue) {
      pollEscape(st);  // the same r is drawn again
      continue;
    }
    results.entries.push_back({v, o.simRejectionRate ? testProbability(run.code, v, work) : 0.0});
    report::showIndicator(st, "B" + report::intToText(r, 6), indicator);
    if (st.abortFlag) report::writeReportLine(st, "\r\n*** User interrupted ***");
    ++r;
  }
  if (st.abortFlag) return;

  numeric::sortValueStore(results, 1, {});
  results.printDecimalsX = uint8_t(run.decimals);
  writeSimulationReport(st, run, computeSimulationResults(run, results, o));
}

}  // namespace simulation
