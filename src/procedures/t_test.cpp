/*
 * Accumulates pairs for the paired or independent-samples t test and reports it. startTTest fixes
 * the mode and group codes. addTTestPair, or the batched addTTestPairs, fills three MomentRecords
 * (differences, first, second); in the paired mode it also fills a regression of Y on X and tracks
 * the largest magnitude met. computeTTest finishes the records and derives t, degrees of freedom
 * and probabilities, and the two writers print the tables. streamTTest wires these steps into a
 * read, with one accumulator shared by its batch step and its report step.
 */
#include "procedures/t_test.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "numeric/distributions.h"
#include "numeric/real48.h"
#include "procedures/blank_rounding.h"
#include "procedures/tails.h"
#include "report/report_writer.h"

namespace procedures {

namespace {

const std::string bar(1, report::verticalBar);

}  // namespace

TTestAccumulator startTTest(bool independent, int16_t g1, int16_t g2) {
  TTestAccumulator a;
  a.independent = independent;
  a.group1 = g1;
  a.group2 = g2;
  return a;
}

void addTTestPair(TTestAccumulator& a, double x, double y) {
  // records[0] takes the paired differences, and [1] and [2] the first and second values; the
  // independent test leaves [0] empty.
  auto& [all, first, second] = a.records;
  if (a.independent) {
    // Pairs whose code matches neither group are dropped; when the codes are equal, a pair goes to
    // the first group.
    if (x == a.group1) addObservation(first, y);
    else if (x == a.group2) addObservation(second, y);
  } else {
    addObservation(first, x);
    addObservation(second, y);
    addObservation(all, x - y);
    // The largest magnitude of X and Y is the scale against which computeTTest judges whether
    // differences truly differ.
    a.scale = std::max({a.scale, std::fabs(x), std::fabs(y)});
    addPair(a.xWithY, x, y);
  }
}

namespace {

// Most pairs a batch of the independent test sorts at once.
constexpr size_t sortedPairs = 256;

// The independent test's pairs: the group codes alternate at random, so a
// branch on them would miss about once in three pairs. The y values are first
// sorted into the two groups' lists by index arithmetic alone, then each
// group's record takes its values in the order read, the two chains of
// divisions side by side. The records see the same values in the same order
// as pair by pair.
void addIndependentPairs(TTestAccumulator& a, std::span<const data::PairValue> pairs) {
  // Local copies keep the two records out of memory through the loops; they are written back at
  // the end.
  MomentRecord first = a.records[1], second = a.records[2];
  const double g1 = a.group1, g2 = a.group2;
  std::array<double, sortedPairs> firstValues, secondValues;
  while (!pairs.empty()) {
    // A part never exceeds sortedPairs, so n1 and n2 stay inside the arrays.
    const auto part = pairs.first(std::min(pairs.size(), sortedPairs));
    pairs = pairs.subspan(part.size());
    size_t n1 = 0, n2 = 0;
    for (const data::PairValue& p : part) {
      const bool in1 = p.x == g1;
      // There is no branch: y is written at the next slot of both lists and only its group's
      // counter moves, so otherwise the next value overwrites it. Codes 1, 2, 1 with groups 1 and
      // 2 leave y0 and y2 in the first list and y1 in the second.
      firstValues[n1] = p.y;
      secondValues[n2] = p.y;
      n1 += in1;
      n2 += !in1 && p.x == g2;
    }
    // Interleaving changes only when the two groups' additions happen, not their order within a
    // group.
    const size_t both = std::min(n1, n2);
    for (size_t i = 0; i < both; ++i) {
      addObservation(first, firstValues[i]);
      addObservation(second, secondValues[i]);
    }
    for (size_t i = both; i < n1; ++i) addObservation(first, firstValues[i]);
    for (size_t i = both; i < n2; ++i) addObservation(second, secondValues[i]);
  }
  a.records[1] = first;
  a.records[2] = second;
}

}  // namespace

void addTTestPairs(TTestAccumulator& a, std::span<const data::PairValue> pairs) {
  if (a.independent) addIndependentPairs(a, pairs);
  else data::addBatch(a, pairs, addTTestPair);
}

TTestResults computeTTest(const TTestAccumulator& a, int tails) {
  TTestResults res;
  res.records = a.records;
  auto& [all, first, second] = res.records;
  const auto tailed = [tails](double p) { return tailedProbability(p, tails == 2); };
  // This is taken from the records before finishVariance works on them.
  const bool bothVary = varies(first) && varies(second);
  for (MomentRecord& r : res.records) finishVariance(r);
  for (size_t g = 0; g < 3; ++g) {
    const MomentRecord& r = res.records[g];
    // An empty record keeps the defaults of TTestResults for its SD and SE.
    if (r.n == 0) continue;
    res.standardDeviation[g] = r.standardDeviation;
    res.standardError[g] = res.standardDeviation[g] / std::sqrt(r.n);
  }
  // all.n counts paired differences, so it is 0 in the independent test.
  const int32_t n = int32_t(all.n);
  if (!a.independent && n > 0) {
    // Without cases there is no difference to describe; blanks rather than 0/0.
    res.differenceMean = all.mean;
    res.differenceSd = res.standardDeviation[0];
    res.differenceSe = res.standardError[0];
    res.df = n - 1;
  }
  if (!a.independent) {
    res.r = finishRegression(a.xWithY).r;
    // A blank r gets no probability.
    if (res.r != core::blankValue)
      res.rProbability = tailed(numeric::correlationProbability(res.r, n));
  }
  // If either record lacks variation there is no t; t stays as TTestResults sets it, which the
  // independent report tests against blankValue.
  if (!bothVary) return res;
  const double n1 = first.n, v1 = first.variance;
  const double n2 = second.n, v2 = second.variance;
  if (a.independent) {
    const double difference = meanDifference(first, second);
    // Separate-variance t: n1 = n2 = 10, v1 = 4 and v2 = 1 give e1 = 0.4 and e2 = 0.1, and below,
    // df = 0.25 / (0.16/9 + 0.01/9) = 13.24.
    const double e1 = v1 / n1, e2 = v2 / n2;
    res.t = r48(difference / std::sqrt(e1 + e2));
    // In the same example the pooled variance is (9·4 + 9·1) / 18 = 2.5, and its standard error
    // equals the separate one because n1 = n2.
    const double pooled = ((n1 - 1) * v1 + (n2 - 1) * v2) / (n1 + n2 - 2);
    res.pooledT = r48(difference / std::sqrt(pooled / n1 + pooled / n2));
    res.pooledDf = n1 + n2 - 2;
    res.pooledProbability = tailed(numeric::studentTOneTailed(res.pooledT, res.pooledDf));
    res.separateDf = r48((e1 + e2) * (e1 + e2) / (e1 * e1 / (n1 - 1) + e2 * e2 / (n2 - 1)));
    res.probability = tailed(numeric::studentTOneTailed(res.t, res.separateDf));
    res.firstVariesMore = v1 > v2;
    // The larger variance goes over the smaller, so the ratio is at least 1. dfa belongs to the
    // larger, and doubling the upper tail makes the probability two-sided whatever the tails
    // option.
    res.varianceRatio = r48(v1 > v2 ? v1 / v2 : v2 / v1);
    const double dfa = (res.firstVariesMore ? n1 : n2) - 1;
    const double dfb = (res.firstVariesMore ? n2 : n1) - 1;
    res.varianceRatioProbability = 2 * numeric::fProbability(res.varianceRatio, dfa, dfb);
    return res;
  }
  // Spread counts only above 4 ε times the largest magnitude: with a scale of 2.1 that is about
  // 1.9e-15, above the bits by which 1.1 - 1 and 2.1 - 2 part.
  if (all.maximum - all.minimum > 4 * DBL_EPSILON * a.scale) {
    // Differences that part only by the representation of the values (1.1 - 1
    // against 2.1 - 2) are equal: what they differ by is no spread of the data.
    res.t = r48(all.mean / std::sqrt(all.variance / all.n));
  } else if (all.mean != 0) {
    // Equal differences other than 0: no spread to divide by, the sign is all there is.
    res.t = all.mean > 0 ? 99 : -99;
  }
  // A mean of 0 with no spread leaves t blank and gives no probability; otherwise df is n - 1, the
  // count of differences less one.
  if (res.t != core::blankValue) res.probability = tailed(numeric::studentTOneTailed(res.t, n - 1));
  return res;
}

TTestResults computeTTest(const core::ValueStore& store, bool independent, int16_t g1, int16_t g2,
                          int tails) {
  TTestAccumulator a = startTTest(independent, g1, g2);
  for (const core::ValueEntry& e : store.entries) addTTestPair(a, e.first, e.second);
  return computeTTest(a, tails);
}

// g picks records[1] or [2]; an empty record gives an empty string, leaving the label alone on its
// line.
std::string groupSummaryText(const core::ProgramState& st, const TTestResults& res, int g, int d) {
  const MomentRecord& r = res.records[size_t(g)];
  if (r.n == 0) return "";
  return report::formatNumber(st, r.n, 7, 0) + report::formatNumber(st, r.mean, 13, d) +
         report::formatNumber(st, res.standardDeviation[size_t(g)], 11, d) +
         report::formatNumber(st, res.standardError[size_t(g)], 10, d);
}

void writeIndependentReport(core::ProgramState& st, const TTestResults& res, int xVariable,
                            int d) {
  using report::codedBlanks;
  using report::formatNumber;
  const MomentRecord &first = res.records[1], &second = res.records[2];
  // A product of 0 means a group with no cases.
  if (first.n * second.n == 0) {
    report::writeReportLine(st, "\r\n*** Fewer than two non empty groups ***");
    return;
  }
  report::writeReportLine(st, "\r\n" + codedBlanks(20) + "Number" + codedBlanks(15) + "Standard" +
                                  codedBlanks(3) + "Standard");
  report::writeReportLine(st, codedBlanks(19) + "of Cases" + codedBlanks(5) + "Mean" +
                                  codedBlanks(4) + "Deviation" + codedBlanks(5) + "Error\r\n");
  const std::string& name = st.data.dict.variables[size_t(xVariable)].name;
  // The group labels come from the options, the same codes streamTTest passed to startTTest.
  const int16_t codes[] = {st.options.ttestGroup1, st.options.ttestGroup2};
  for (int g = 1; g <= 2; ++g)
    report::writeReportLine(st, report::padRight(name, 8) + " = " +
                                    report::padRight(report::intToText(codes[g - 1], 0), 5) + " " +
                                    groupSummaryText(st, res, g, d));
  if (res.t == core::blankValue) {
    report::writeReportLine(st, "\r\n*** No variance for independent sample t-test ***");
    return;
  }
  // Only the first letter of the tails label heads the probability columns.
  const std::string tail(1, tailsLabel(st.options.twoTailed)[0]);
  const std::string divider = codedBlanks(15) + bar + codedBlanks(27) + bar;
  report::writeReportLine(st, "\r\n\r\n" + codedBlanks(15) + bar + " Pooled Variance Estimate  " +
                                  bar + " Separate Variance Estimate");
  report::writeReportLine(st, divider);
  report::writeReportLine(st, codedBlanks(4) + "F" + codedBlanks(3) + tail + "-tail " + bar +
                                  codedBlanks(4) + "t" + codedBlanks(3) + "Degrees of  " + tail +
                                  "-tail " + bar + codedBlanks(4) + "t" + codedBlanks(3) +
                                  "Degrees of" + codedBlanks(3) + tail + "-tail");
  report::writeReportLine(st, "  Value  Prob. " + bar + "  Value" + codedBlanks(3) + "Freedom" +
                                  codedBlanks(4) + "Prob. " + bar + "  Value" + codedBlanks(3) +
                                  "Freedom" + codedBlanks(5) + "Prob.");
  report::writeReportLine(st, divider);
  report::writeReportLine(
      st, formatNumber(st, res.varianceRatio, 7, 2) +
              formatNumber(st, res.varianceRatioProbability, 6, 3) + "  " + bar +
              formatNumber(st, res.pooledT, 7, 2) + formatNumber(st, res.pooledDf, 8, 0) +
              formatNumber(st, res.pooledProbability, 10, 3) + "  " + bar +
              formatNumber(st, res.t, 7, 2) + formatNumber(st, res.separateDf, 10, 2) +
              formatNumber(st, res.probability, 10, 3));
}

void writePairedReport(core::ProgramState& st, const TTestResults& res, int xVariable,
                       int yVariable, int xDecimals, int yDecimals) {
  using report::codedBlanks;
  using report::formatNumber;
  const auto& vars = st.data.dict.variables;
  report::writeReportLine(
      st, "\r\nVariable" + codedBlanks(10) + "Number" + codedBlanks(15) + "Standard   Standard");
  report::writeReportLine(st, codedBlanks(17) + "of Cases" + codedBlanks(5) + "Mean" +
                                  codedBlanks(4) + "Deviation" + codedBlanks(5) + "Error\r\n");
  report::writeReportLine(st, report::padRight(vars[size_t(xVariable)].name, 16) +
                                  groupSummaryText(st, res, 1, xDecimals));
  report::writeReportLine(st, report::padRight(vars[size_t(yVariable)].name, 16) +
                                  groupSummaryText(st, res, 2, yDecimals));
  report::writeReportLine(st, "\r\n");
  const std::string tail(1, tailsLabel(st.options.twoTailed)[0]);
  report::writeReportLine(st, " Difference" + codedBlanks(3) + "Standard  Standard " + bar +
                                  codedBlanks(8) + tail + "-tail " + bar + codedBlanks(5) + "t" +
                                  codedBlanks(4) + "Degree of  " + tail + "-Tail");
  report::writeReportLine(st, codedBlanks(4) + "Mean" + codedBlanks(5) + "Deviation" +
                                  codedBlanks(3) + "Error" + codedBlanks(3) + bar +
                                  "  Corr.  Prob. " + bar + codedBlanks(3) + "Value" +
                                  codedBlanks(3) + "freedom" + codedBlanks(4) + "Prob.");
  report::writeReportLine(st, codedBlanks(33) + bar + codedBlanks(15) + bar);
  // A negative df prints as 8 blanks instead of a number.
  report::writeReportLine(
      st, formatNumber(st, res.differenceMean, 10, 4) + formatNumber(st, res.differenceSd, 10, 4) +
              formatNumber(st, res.differenceSe, 10, 4) + codedBlanks(3) + bar +
              formatNumber(st, res.r, 6, 3) + formatNumber(st, res.rProbability, 8, 3) + " " + bar +
              formatNumber(st, res.t, 8, 2) +
              (res.df >= 0 ? report::intToText(res.df, 8) : std::string(8, ' ')) +
              formatNumber(st, res.probability, 10, 3));
}

const char* tTestTitle(const core::OptionSet& options) {
  return options.ttestIndependent != 0 ? "INDEPENDENT SAMPLES T-TEST" : "PAIRED SAMPLES T-TEST";
}

data::PairAccumulation streamTTest(core::ProgramState& st) {
  const core::OptionSet& o = st.options;
  // The accumulator is shared by both lambdas: batches add to it while the pair is read, and the
  // report step computes from it once.
  auto sums = std::make_shared<TTestAccumulator>(
      startTTest(o.ttestIndependent != 0, o.ttestGroup1, o.ttestGroup2));
  return {[sums](std::span<const data::PairValue> pairs) {
            addTTestPairs(*sums, pairs);
          },
          [sums](core::ProgramState& st, const data::PairTally& tally, const data::PairWalk&) {
            const TTestResults res = computeTTest(*sums, st.options.twoTailed ? 2 : 1);
            // Decimals are at least 3, whatever the print format of the variables.
            const int dx = std::max<int>(tally.printDecimalsX, 3);
            const int dy = std::max<int>(tally.printDecimalsY, 3);
            const int vx = st.data.xList.vars[size_t(st.run.pairX)];
            const int vy = st.data.yList.vars[size_t(st.run.pairY)];
            // The independent report names the X variable, whose codes form the groups, and prints
            // with the Y values' decimals.
            if (sums->independent) writeIndependentReport(st, res, vx, dy);
            else writePairedReport(st, res, vx, vy, dx, dy);
            report::writeReportLine(st, "");
          }};
}

}  // namespace procedures
