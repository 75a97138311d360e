/*
 * Runs a resampling study. It first estimates the statistic on the observed store, then moves the
 * observed entries aside and refills the store B times with bootstrap or random-pair samples of
 * size Ns, estimating each one. The estimates, paired with their test probabilities when asked
 * for, then replace the store and are sorted ascending for the report. Because estimators reorder,
 * rank or shorten the store, the sample is resized and marked unsorted before each estimate.
 * Memory is checked chunk by chunk before the store and the results are sized.
 */
#include "simulation/resampling.h"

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
  // The bound rounds up, so a part-filled last chunk is checked too; the loop stops at the first
  // refusal.
  for (int32_t c = 0; c < (count + data::storeChunkEntries - 1) / data::storeChunkEntries; ++c)
    if (!data::memoryAvailable(st, data::storeChunkBytes)) return;
}

void pollEscape(core::ProgramState& st) {
  // A key is read only when one is waiting, so polling never blocks; only Escape sets the abort
  // flag.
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
    // c and d are drawn independently, so x and y usually come from different cases.
    const uint32_t c = randomBelow(g, n);
    const uint32_t d = randomBelow(g, n);
    e = {observed[c].first, observed[d].second};
    // The third draw happens only when exchange is set, so the same seed gives other samples with
    // and without it.
    if (exchange && randomBelow(g, 2) == 1) std::swap(e.first, e.second);
  }
}

void runSimulation(core::ProgramState& st, int command) {
  if (st.abortFlag) return;  // Escape during the collection: reported by the caller
  const core::OptionSet& o = st.options;
  core::ValueStore& store = st.data.store;
  SimulationRun run;
  run.command = command;
  run.code = command == Univariate ? o.simUnivariateEstimator : o.simEstimator;
  run.n = store.pairCount();
  EstimatorWork work;
  // An empty store gives a blank observed value, reported below as a non-valid estimator.
  run.observed = run.n > 0 ? estimate(st, run.code, work) : core::blankValue;
  // Estimating reorders, filters or ranks the store for these codes: the
  // samples are drawn from the data as collected.
  if (inReloadSet(run.code)) data::collectPairs(st, st.run.pairX, st.run.pairY);
  // A sample size of 0 or 1 means samples as large as the data.
  run.ns = o.simSampleSize > 1 ? o.simSampleSize : run.n;
  run.b = o.simSamplings;

  std::vector<core::ValueEntry> observed;
  // The swap hands the observed entries over without copying them and leaves the store empty for
  // the samples.
  observed.swap(store.entries);
  // Recounted because the reload above may have restored entries the estimate removed.
  run.n = int32_t(observed.size());
  takeChunks(st, run.ns);
  if (!st.outOfMemoryFlag) store.entries.resize(size_t(run.ns));
  store.sortedBy = 0;

  if (run.observed == core::blankValue || run.n == 0) {
    report::writeReportLine(st, "\r\n*** non valid estimator ***");
    return;
  }
  run.decimals = estimateDecimals(run.code, store);
  run.seed = runSeed(o.simSeed);
  // A blank seed is the clock's; a recording keeps it for the replay.
  if (o.simSeed == 0) run.seed = platform::clockSeedThrough(st.screen.terminal, run.seed);
  writeSimulationHeading(st, run);
  takeChunks(st, run.b);
  if (st.outOfMemoryFlag) {
    report::writeReportLine(st, "\r\n*** NOT ENOUGH MEMORY ***");
    return;
  }

  std::vector<core::ValueEntry> results;
  results.reserve(size_t(run.b));
  RandomGenerator g{run.seed};
  // Exchange uses the paired t-test rule only when the t-test is not set to independent groups.
  const bool exchange = exchangedAlways(run.code) ||
                        (exchangedIfPaired(run.code) && o.ttestIndependent == 0);
  const auto& c = st.screen.colours;
  const uint8_t indicator = screen::attr(c.alertFg, c.alertBg);
  int32_t r = 1;
  while (r <= run.b && !st.abortFlag) {
    store.entries.resize(size_t(run.ns));  // a filtering estimator may have shortened it
    if (command == RandomPairing) drawRandomPairs(store.entries, observed, exchange, g);
    else drawBootstrap(store.entries, observed, g);
    store.sortedBy = 0;
    const double v = estimate(st, run.code, work);
    // A blank estimate does not advance r, so undefined samples are replaced. Polling Escape here
    // lets the user stop a run whose samples are all undefined.
    if (v == core::blankValue) {
      pollEscape(st);  // the same r is drawn again
      continue;
    }
    // Each result keeps the estimate first and its test probability (0 when not asked for) second,
    // as countBelow expects.
    results.push_back({v, o.simRejectionRate ? testProbability(run.code, v, work) : 0.0});
    report::showIndicator(st, "B" + report::intToText(r, 6), indicator);
    if (st.abortFlag) report::writeReportLine(st, "\r\n*** User interrupted ***");
    ++r;
  }
  if (st.abortFlag) return;

  // The observed entries are no longer needed; the store now holds the B results for the report.
  store.entries.swap(results);
  store.sortedBy = 0;
  // The percentile table prints the results with the estimate's decimals taken from
  // printDecimalsX.
  store.printDecimalsX = uint8_t(run.decimals);
  // The interval and percentile code indexes the results as v(1) <= ... <= v(B), so this sort must
  // precede the report.
  numeric::sortValueStore(store, 1, {});
  writeSimulationReport(st, run);
}

}  // namespace simulation
