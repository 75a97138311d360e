// The generator's exact sequence, the drawing schemes and the interval and
// table arithmetic of the report.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "simulation/resampling.h"
#include "simulation/simulation_report.h"

namespace {

using simulation::RandomGenerator;

// Python: s = 12345; s = (s * 134775813 + 1) % 2**32; (s * 5 >> 32) + 1, ten times.
TEST(RandomGenerator, Seed12345GivesTheIndexSequence) {
  RandomGenerator g{12345};
  std::vector<uint32_t> got;
  for (int i = 0; i < 10; ++i) got.push_back(simulation::randomBelow(g, 5) + 1);
  EXPECT_EQ(got, (std::vector<uint32_t>{2, 2, 1, 3, 4, 2, 3, 1, 1, 5}));
  // The first seed: 12345 * 134775813 + 1 = 1663807411486, mod 2^32 = 1655067934.
  RandomGenerator h{12345};
  simulation::randomBelow(h, 0);
  EXPECT_EQ(h.seed, 1655067934u);
}

TEST(RandomGenerator, BoundZeroGivesZeroAndStillSteps) {
  RandomGenerator g{1};
  EXPECT_EQ(simulation::randomBelow(g, 0), 0u);
  EXPECT_EQ(g.seed, 134775814u);
}

TEST(RandomGenerator, ClockSeedPacksTheTimeOfDay) {
  // 13:45:30.25: high 16 bits 30 * 256 + 25, low 13 * 256 + 45.
  EXPECT_EQ(simulation::seedFromTimeOfDay(13, 45, 30, 25), (7705u << 16) | 3373u);
  EXPECT_EQ(simulation::runSeed(-7), uint32_t(-7));
}

// Ten draws per case over 20 000 and 100 000 cases: the counts' chi-square
// against equal shares, with n - 1 df, must stay below its 0.1% point, from
// Wilson and Hilferty's cube-root normal approximation (df (1 - 2/(9 df) +
// 3.090232 sqrt(2/(9 df)))^3; R: qchisq(.999, 19999) = 20622.73 and
// qchisq(.999, 99999) = 101386.7 agree to 0.01). A draw from the high 16 bits
// alone gives the first 65 536 mod n cases a third more draws, and never
// reaches a case past 65 536.
TEST(RandomGenerator, DrawsEveryCaseEquallyOften) {
  for (uint32_t n : {20000u, 100000u}) {
    RandomGenerator g{12345};
    std::vector<int32_t> counts(n, 0);
    const int perCase = 10;
    for (uint32_t i = 0; i < n * perCase; ++i) ++counts[simulation::randomBelow(g, n)];
    double chi2 = 0;
    for (int32_t c : counts) chi2 += double(c - perCase) * (c - perCase) / perCase;
    const double df = n - 1, h = 2 / (9 * df);
    const double critical = df * std::pow(1 - h + 3.090232 * std::sqrt(h), 3);
    EXPECT_LT(chi2, critical) << "n = " << n;
  }
}

// The mean of a bootstrap sample of all n cases x = 0..n - 1 averages to the
// observed mean (n - 1)/2, with standard error sd(x) / sqrt(n B) from B
// samples; four of them is a margin no fault of a fraction of a percent passes
// unseen (at 20 000 the short draw averages 9 388.6, at 10^6 about 32 767).
TEST(Drawing, BootstrapMeanAveragesToTheObservedMean) {
  for (int32_t n : {20000, 1000000}) {
    std::vector<core::ValueEntry> data(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) data[size_t(i)] = {double(i), 0};
    const int b = 3;
    RandomGenerator g{4};
    std::vector<core::ValueEntry> sample(static_cast<size_t>(n));
    double total = 0;
    for (int r = 0; r < b; ++r) {
      simulation::drawBootstrap(sample, data, g);
      for (const auto& e : sample) total += e.first;
    }
    const double average = total / (double(n) * b);
    const double se = std::sqrt((double(n) * n - 1) / 12) / std::sqrt(double(n) * b);
    EXPECT_NEAR(average, (n - 1) / 2.0, 4 * se) << "n = " << n;
  }
}

std::vector<core::ValueEntry> observed() { return {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}}; }

TEST(Drawing, BootstrapTakesWholeEntriesInTheGeneratorsOrder) {
  std::vector<core::ValueEntry> sample(5);
  RandomGenerator g{12345};
  simulation::drawBootstrap(sample, observed(), g);
  const double firsts[] = {2, 2, 1, 3, 4};
  for (size_t p = 0; p < 5; ++p) {
    EXPECT_EQ(sample[p].first, firsts[p]);
    EXPECT_EQ(sample[p].second, firsts[p] * 10);
  }
}

// Per slot: c, d, then the exchange draw when asked: indices 2, 2, 1, 3 without
// it; with it 2, 2, (0: none), 3, 4, (0: none), ...
TEST(Drawing, RandomPairingDrawsXThenYThenTheExchange) {
  std::vector<core::ValueEntry> sample(2);
  RandomGenerator g{12345};
  simulation::drawRandomPairs(sample, observed(), false, g);
  EXPECT_EQ(sample[0].first, 2);
  EXPECT_EQ(sample[0].second, 20);
  EXPECT_EQ(sample[1].first, 1);
  EXPECT_EQ(sample[1].second, 30);

  RandomGenerator ref{12345}, e{12345};
  std::vector<core::ValueEntry> swapped(200);
  simulation::drawRandomPairs(swapped, observed(), true, e);
  int exchanged = 0;
  for (const auto& s : swapped) {
    const uint32_t c = simulation::randomBelow(ref, 5), d = simulation::randomBelow(ref, 5);
    const bool swap = simulation::randomBelow(ref, 2) == 1;
    exchanged += swap;
    EXPECT_EQ(s.first, swap ? observed()[d].second : observed()[c].first);
    EXPECT_EQ(s.second, swap ? observed()[c].first : observed()[d].second);
  }
  // About half of the pairs exchanged.
  EXPECT_GT(exchanged, 70);
  EXPECT_LT(exchanged, 130);
}

core::ValueStore sortedResults(int b) {
  core::ValueStore s;
  for (int i = 1; i <= b; ++i) s.entries.push_back({double(i), 0});
  s.sortedBy = 1;
  return s;
}

TEST(Intervals, PercentileLimitsInterpolateBetweenOrderedEstimates) {
  // B = 1000 at 95 %: v(25) and v(975) (values i at position i).
  auto l = simulation::percentileInterval(sortedResults(1000), 0.025, 0.025);
  EXPECT_NEAR(l.lower, 25, 1e-9);
  EXPECT_NEAR(l.upper, 975, 1e-9);
  // B = 100 at 90 %: 5 and 95; a lower position below 1 has no limit.
  l = simulation::percentileInterval(sortedResults(100), 0.05, 0.05);
  EXPECT_NEAR(l.lower, 5, 1e-9);
  EXPECT_NEAR(l.upper, 95, 1e-9);
  l = simulation::percentileInterval(sortedResults(100), 0.005, 0.005);
  EXPECT_EQ(l.lower, core::blankValue);
  // Interpolation at 12.5 between v(12) and v(13); the upper end at B reads v(B).
  l = simulation::percentileInterval(sortedResults(100), 0.125, 0.0);
  EXPECT_NEAR(l.lower, 12.5, 1e-9);
  EXPECT_NEAR(l.upper, 100, 1e-9);
}

TEST(Intervals, LevelsAroundTheExtraValue) {
  struct Case {
    double v;
    std::vector<double> levels;
  } cases[] = {
      {80, {80, 90, 95, 99}}, {95, {90, 95, 99}},    {92.5, {90, 92.5, 95, 99}},
      {99.9, {90, 95, 99, 99.9}}, {0, {90, 95, 99}}, {100, {90, 95, 99}},
      {core::systemMissing, {90, 95, 99}},
  };
  for (const Case& c : cases) {
    double levels[4];
    const int n = simulation::confidenceLevels(c.v, levels);
    EXPECT_EQ(std::vector<double>(levels, levels + n), c.levels) << c.v;
  }
}

// p0 = 0.5 leaves the plain shares; R: pnorm(2 * qnorm(0.3) - qnorm(0.975)) = 0.00131156 and
// 1 - pnorm(2 * qnorm(0.3) + qnorm(0.975)) = 0.1811048 (to the deviate approximation's 3e-3).
TEST(Intervals, BiasCorrectionShiftsTheShares) {
  auto s = simulation::biasCorrectedShares(0.5, 0.025);
  EXPECT_NEAR(s.below, 0.025, 1e-4);
  EXPECT_NEAR(s.above, 0.025, 1e-4);
  s = simulation::biasCorrectedShares(0.3, 0.025);
  EXPECT_NEAR(s.below, 0.00131156, 1e-4);
  EXPECT_NEAR(s.above, 0.1811048, 3e-3);
  s = simulation::biasCorrectedShares(0.7, 0.025);
  EXPECT_NEAR(s.below, 0.1811048, 3e-3);
  EXPECT_NEAR(s.above, 0.00131156, 1e-4);
}

TEST(RejectionTable, CountsStrictlyBelow) {
  core::ValueStore s;
  for (double p : {0.004, 0.005, 0.01, 0.049, 0.05, 0.2}) s.entries.push_back({0, p});
  EXPECT_EQ(simulation::countBelow(s, 0.005), 1);
  EXPECT_EQ(simulation::countBelow(s, 0.01), 2);
  EXPECT_EQ(simulation::countBelow(s, 0.05), 4);
  EXPECT_EQ(simulation::countBelow(s, 0.10), 5);
}

// The table's percentages over B = 4 results with probabilities .004, .02,
// .04 and .2 (hand counts: 1 below .01, 1 below .005, 3 below .05, 2 below
// .025, 3 below .10): a two-sided statistic under random pairing halves the
// one-tail column; the bootstrap and a one-region test do not, and the latter
// has no two-tails column to fill. A blank alpha adds no row.
TEST(RejectionTable, PercentagesByCommandAndTail) {
  core::ValueStore s;
  for (double p : {0.004, 0.02, 0.04, 0.2}) s.entries.push_back({double(s.entries.size()), p});
  core::OptionSet o{};
  o.simRejectionRate = 1;
  o.simAlpha = core::systemMissing;
  struct Case {
    int command, code;
    std::vector<double> oneTail;
    bool upper;
  } cases[] = {
      {simulation::RandomPairing, 9, {12.5, 37.5, 37.5}, false},
      {simulation::Bivariate, 9, {25, 75, 75}, false},
      {simulation::RandomPairing, 13, {25, 75, 75}, true},
  };
  for (const Case& c : cases) {
    simulation::SimulationRun run;
    run.command = c.command;
    run.code = c.code;
    run.b = 4;
    const auto r = simulation::computeSimulationResults(run, s, o);
    EXPECT_EQ(r.upperTail, c.upper) << c.code;
    ASSERT_EQ(r.rejection.size(), 3u) << c.code;
    const double twoTails[] = {25, 50, 75};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(r.rejection[i].firstColumn, c.oneTail[i]) << c.code << " row " << i;
      EXPECT_DOUBLE_EQ(r.rejection[i].twoTails, twoTails[i]) << c.code << " row " << i;
    }
  }
  // An estimator without a test has no table; alpha .2 adds a fourth row.
  simulation::SimulationRun run;
  run.command = simulation::Bivariate;
  run.b = 4;
  run.code = 10;
  EXPECT_TRUE(simulation::computeSimulationResults(run, s, o).rejection.empty());
  run.code = 9;
  o.simAlpha = 0.2;
  const auto r = simulation::computeSimulationResults(run, s, o);
  ASSERT_EQ(r.rejection.size(), 4u);
  EXPECT_DOUBLE_EQ(r.rejection[3].firstColumn, 75);  // .004, .02, .04 below .2
  EXPECT_DOUBLE_EQ(r.rejection[3].twoTails, 75);     // and below .1
}

}  // namespace

#include "../support/analysis_fixture.h"

namespace {

// Escape seen by the indicator after a stored sample: the message once, and
// none of the report after the drawing.
TEST(Run, EscapeWhileDrawingStopsWithoutReport) {
  testing_support::AnalysisFixture f({"X", "Y"}, "<Interrupt>");
  auto& o = f.st->options;
  o.simEstimator = 2;
  o.simSamplings = 1000;
  o.simSeed = 4;
  o.simSampleSize = 0;
  o.simDescriptive = o.simConfidence = 1;
  for (double i = 1; i <= 10; ++i) f.st->data.store.entries.push_back({i, double(int(i * 7) % 10)});
  simulation::runSimulation(*f.st, simulation::Bivariate);
  const std::string report = f.report();
  EXPECT_NE(report.find("Using 1000 subsampling with 10 observations  (Seed = 4)"), std::string::npos)
      << report;
  size_t first = report.find("*** User interrupted ***");
  ASSERT_NE(first, std::string::npos) << report;
  EXPECT_EQ(report.find("*** User interrupted ***", first + 1), std::string::npos);
  EXPECT_EQ(report.find("Bootstrap Confidence intervals"), std::string::npos);
  EXPECT_TRUE(f.st->abortFlag);
}

// Without Escape the same run reports on all B estimates, drawn into samples
// of its own: the observed data stay in the store as they were collected.
TEST(Run, SamplesLeaveTheObservedDataAsTheyWere) {
  testing_support::AnalysisFixture f({"X", "Y"});
  auto& o = f.st->options;
  o.simEstimator = 2;
  o.simSamplings = 100;
  o.simSeed = 4;
  o.simRejectionRate = 1;
  o.simAlpha = core::systemMissing;
  for (double i = 1; i <= 10; ++i) f.st->data.store.entries.push_back({i, double(int(i * 7) % 10)});
  const std::vector<core::ValueEntry> observed = f.st->data.store.entries;
  simulation::runSimulation(*f.st, simulation::Bivariate);
  const auto& s = f.st->data.store.entries;
  ASSERT_EQ(s.size(), observed.size());
  for (size_t i = 0; i < s.size(); ++i) {
    EXPECT_EQ(s[i].first, observed[i].first) << i;
    EXPECT_EQ(s[i].second, observed[i].second) << i;
  }
  const std::string report = f.report();
  EXPECT_NE(report.find(" BOOTSTRAP POWER ESTIMATE"), std::string::npos) << report;
}

}  // namespace
