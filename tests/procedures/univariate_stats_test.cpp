// Moments, shape, mode and percentiles of one column of the value store.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../support/analysis_fixture.h"
#include "../support/value_stores.h"
#include "procedures/univariate_stats.h"
#include "report/report_writer.h"

namespace {

using procedures::MomentRecord;

using testing_support::storeOf;

// Ascending values given both ways the engine takes them: one by one in a
// sorted store, and as distinct values with their counts. Each check runs on both.
struct BothForms {
  core::ValueStore store;
  std::vector<procedures::ValueCount> distinct;
  explicit BothForms(const std::vector<double>& ascending) : store(storeOf(ascending)) {
    for (double x : ascending) {
      if (distinct.empty() || distinct.back().value != x) distinct.push_back({x, 0});
      distinct.back().count += 1;
    }
  }
  std::vector<procedures::AscendingValues> forms() const {
    return {procedures::ascendingValues(store), procedures::ascendingValues(distinct)};
  }
};

// Expected values: R 4.2 (mean, var, sum, sum(x^2), min, max) of the same vectors.
TEST(Moments, AccumulateAndFinishVariance) {
  const core::ValueStore s = storeOf({4, 2, 5, 4, 9, 4, 7, 5}, {-1, 0.5});
  const MomentRecord r = procedures::columnMoments(s, 1);
  EXPECT_EQ(r.n, 8);
  EXPECT_DOUBLE_EQ(r.mean, 5.0);
  EXPECT_DOUBLE_EQ(r.variance, 4.5714285714285712);
  EXPECT_DOUBLE_EQ(r.standardDeviation, 2.1380899352993950);
  EXPECT_DOUBLE_EQ(r.sumSquaredDeviations, 32);
  EXPECT_EQ(r.sum, 40);
  EXPECT_EQ(r.minimum, 2);
  EXPECT_EQ(r.maximum, 9);

  // Column 2 is read on its own: -1, 0.5 and six zeros.
  const MomentRecord c2 = procedures::columnMoments(s, 2);
  EXPECT_EQ(c2.minimum, -1);
  EXPECT_EQ(c2.maximum, 0.5);
  EXPECT_DOUBLE_EQ(c2.mean, -0.0625);
}

TEST(Moments, OneValueAndNegativeFirstValue) {
  // One value: variance 0, minimum = maximum = the value (no division by n - 1 = 0).
  MomentRecord one = procedures::columnMoments(storeOf({-3.5}), 1);
  EXPECT_EQ(one.variance, 0);
  EXPECT_EQ(one.minimum, -3.5);
  EXPECT_EQ(one.maximum, -3.5);

  // Extremes start from the first value, not from the cleared 0.
  MomentRecord neg = procedures::columnMoments(storeOf({-5, -2, -9}), 1);
  EXPECT_EQ(neg.maximum, -2);
  EXPECT_EQ(neg.minimum, -9);

  // The key field is left alone by the accumulation.
  MomentRecord g;
  g.key = 17;
  procedures::addObservation(g, 1);
  EXPECT_EQ(g.key, 17);
}

TEST(Mode, LongestRunSmallestValueOnTies) {
  struct Case {
    std::vector<double> sorted;
    double mode;
  } cases[] = {
      {{1, 2, 2, 3, 3}, 2},  // runs of 2 and 3 tie: the smaller wins
      {{1, 2, 3, 4}, 1},     // all distinct: the minimum
      {{7}, 7},
      {{1, 1, 2, 2, 2}, 2},  // the longest run at the end
      {{1, 2, 2}, 2},
      {{4, 4, 4}, 4},
      {{-1, 0, 0, 0, 5, 5, 5, 5}, 5},
  };
  for (const Case& c : cases) {
    const BothForms values(c.sorted);
    for (const auto& form : values.forms())
      EXPECT_EQ(procedures::sampleMode(form), c.mode) << c.sorted.size();
  }
}

TEST(Percentiles, OneToNineInQuarters) {
  const BothForms values({1, 2, 3, 4, 5, 6, 7, 8, 9});
  // pos = 10 * 25 * s / 100 = 2.5, 5, 7.5 (hand calculation)
  for (const auto& s : values.forms()) {
    EXPECT_DOUBLE_EQ(*procedures::percentileValue(s, 1, 4), 2.5);
    EXPECT_DOUBLE_EQ(*procedures::percentileValue(s, 2, 4), 5.0);
    EXPECT_DOUBLE_EQ(*procedures::percentileValue(s, 3, 4), 7.5);
  }
}

TEST(Percentiles, AgreeWithRType6AndUndefinedOutside) {
  // R 4.2: quantile(c(1.5,2,3.25,7,8,10,11), probs = (1:9)/10, type = 6); R clamps the
  // ends to the minimum and maximum where this estimator gives no value.
  const BothForms values({1.5, 2, 3.25, 7, 8, 10, 11});
  const BothForms oneValue({4});
  const double r[] = {0, 1.8, 2.5, 4.0000000000000009, 7, 7.8, 9.2, 10.4, 0};
  for (int form = 0; form < 2; ++form) {
  const procedures::AscendingValues s = values.forms()[size_t(form)];
  EXPECT_FALSE(procedures::percentileValue(s, 1, 10).has_value());
  EXPECT_FALSE(procedures::percentileValue(s, 9, 10).has_value());
  for (int k = 2; k <= 8; ++k) {
    ASSERT_TRUE(procedures::percentileValue(s, k, 10).has_value()) << k;
    EXPECT_NEAR(*procedures::percentileValue(s, k, 10), r[k - 1], 1e-12) << k;
  }
  // Thirds: the step 33.33... is held to 6-byte precision, so agreement to about 1e-10.
  EXPECT_NEAR(*procedures::percentileValue(s, 1, 3), 2.8333333333333330, 1e-9);
  EXPECT_NEAR(*procedures::percentileValue(s, 2, 3), 8.6666666666666661, 1e-9);

  // N = 1: k + 1 > N for every cut point.
  const procedures::AscendingValues one = oneValue.forms()[size_t(form)];
  for (int k = 1; k <= 3; ++k) EXPECT_FALSE(procedures::percentileValue(one, k, 4).has_value());
  }
}

TEST(Shape, SkewnessAndKurtosisAgreeWithMomentFormulas) {
  // R 4.2 with divisor n: m3 / m2^1.5 = -0.021081689849677412, m4 / m2^2 - 3 =
  // -1.593389648771070144.
  const std::vector<double> xs = {1.5, 2, 7, 10, 11, 3.25, 8};
  const BothForms values({1.5, 2, 3.25, 7, 8, 10, 11});
  for (const auto& form : values.forms()) {
    const procedures::ColumnSummary s =
        procedures::columnSummary(procedures::columnMoments(storeOf(xs), 1), form);
    EXPECT_NEAR(s.skewness, -0.021081689849677412, 1e-11);
    EXPECT_NEAR(s.kurtosis, -1.593389648771070144, 1e-11);
  }

  // A constant column: variance 0 gives 0 for both, not a division by zero.
  const BothForms constant({3, 3, 3});
  for (const auto& form : constant.forms()) {
    const procedures::ColumnSummary s =
        procedures::columnSummary(procedures::columnMoments(constant.store, 1), form);
    EXPECT_EQ(s.skewness, 0);
    EXPECT_EQ(s.kurtosis, 0);
    EXPECT_EQ(s.standardError, 0);
  }
}

// The whole summary and the percentiles of data far from zero with ties, in
// collection order for the moments. R 4.2: x <- 1e6 + c(2.5, 1, 4, 2.5, 7, 2.5,
// 1, 9.25); mean, var, sd, sd/sqrt(8), median, (sum(d^3)/n)/m2^1.5,
// (sum(d^4)/n)/m2^2 - 3 with d = x - mean(x), m2 = sum(d^2)/n, diff(range),
// sum, quantile(x, (1:4)/5, type = 6); the mode (2.5 three times) by hand.
TEST(ColumnSummary, FarFromZeroWithTiesAgreesWithR) {
  const std::vector<double> collected = {2.5, 1, 4, 2.5, 7, 2.5, 1, 9.25};
  std::vector<double> xs, ascending;
  for (double x : collected) xs.push_back(1e6 + x);
  for (double x : {1.0, 1.0, 2.5, 2.5, 2.5, 4.0, 7.0, 9.25}) ascending.push_back(1e6 + x);
  const MomentRecord m = procedures::columnMoments(storeOf(xs), 1);
  const BothForms values(ascending);
  for (const auto& form : values.forms()) {
    const procedures::ColumnSummary s = procedures::columnSummary(m, form);
    EXPECT_DOUBLE_EQ(s.moments.mean, 1000003.71875);
    EXPECT_NEAR(s.moments.variance, 8.6685267857142865, 1e-9);
    EXPECT_NEAR(s.moments.standardDeviation, 2.9442361973378235, 1e-9);
    EXPECT_NEAR(s.standardError, 1.0409446902762345, 1e-9);
    EXPECT_EQ(s.median, 1000002.5);
    EXPECT_EQ(s.sampleMode, 1000002.5);
    EXPECT_NEAR(s.skewness, 0.95115887162677282, 1e-10);
    EXPECT_NEAR(s.kurtosis, -0.46258370044940111, 1e-10);
    EXPECT_EQ(s.range, 8.25);
    EXPECT_EQ(s.moments.sum, 8000029.75);

    const procedures::PercentileTable t = procedures::percentileTable(form, 5, 2);
    const double r[] = {1000001, 1000002.5, 1000003.1000000001, 1000007.4500000001};
    ASSERT_EQ(t.cutPoints.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(t.cutPoints[k].percent, 20.0 * double(k + 1));
      ASSERT_TRUE(t.cutPoints[k].value.has_value()) << k;
      EXPECT_NEAR(*t.cutPoints[k].value, r[k], 1e-9) << k;
    }
  }
}

}  // namespace

// The two report blocks, read back from the report file.
namespace {

std::string right(const std::string& text, size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

struct ReportBlocks : ::testing::Test {
  testing_support::AnalysisFixture fx{{"X"}};
  std::vector<double> xs;
  int decimals = 0;
  void values(const std::vector<double>& v, uint8_t d) {
    xs = v;
    decimals = d;
  }
  void statisticsBlock() {
    std::vector<double> ascending = xs;
    std::sort(ascending.begin(), ascending.end());
    const BothForms sorted(ascending);
    const procedures::ColumnSummary sum =
        procedures::columnSummary(procedures::columnMoments(storeOf(xs), 1), sorted.forms()[0]);
    procedures::writeStatisticsBlock(*fx.st, sum, procedures::statisticDecimals(decimals));
  }
};

// Numbers from R 4.2: mean, sd/sqrt(n), median, sd, var, range, min, max, sum of
// c(1.5, 2, 7, 10, 11, 3.25, 8); skewness and kurtosis as in Shape above; the mode
// of all-distinct values is the minimum. Print decimals 2 are raised to 3.
TEST_F(ReportBlocks, StatisticsBlock) {
  values({1.5, 2, 7, 10, 11, 3.25, 8}, 2);
  statisticsBlock();
  const std::string g = std::string(7, ' ');
  EXPECT_EQ(fx.report(),
            "\r\n"
            "   Mean" + right("6.107", 15) + g + "Std Err" + right("1.462", 12) + g + "Median" +
                right("7.000", 13) + "\r\n" +
            "   Mode" + right("1.500", 15) + g + "Std Dev" + right("3.867", 12) + g + "Variance" +
                right("14.955", 11) + "\r\n" +
            "   Kurtosis" + right("-1.593", 11) + g + "Skewness" + right("-.021", 11) + g +
                "Range" + right("9.500", 14) + "\r\n" +
            "   Minimum" + right("1.500", 12) + g + "Maximum" + right("11.000", 12) + g + "Sum" +
                right("42.750", 16) + "\r\n");
}

// The largest sample: a million values far from zero in five runs, whose
// powers the shape adds a run at a time. R 4.2: x <- 1e6 + rep(c(1, 2.5, 3,
// 4.75, 8), c(200000, 300000, 150000, 250000, 100000)); mean 1000003.3875, var
// 3.9904727404726965, (sum(d^3)/n)/m2^1.5 0.94151797095948286 and
// (sum(d^4)/n)/m2^2 - 3 0.31657719416256347 with d = x - mean(x), m2 = sum(d^2)/n.
TEST_F(ReportBlocks, StatisticsBlockOfAMillionValuesAgreesWithR) {
  std::vector<double> v;
  const double run[][2] = {{1, 200000}, {2.5, 300000}, {3, 150000}, {4.75, 250000}, {8, 100000}};
  for (const auto& r : run) v.insert(v.end(), size_t(r[1]), 1e6 + r[0]);
  const BothForms ascending(v);
  for (const auto& form : ascending.forms()) {
    const procedures::ColumnSummary s =
        procedures::columnSummary(procedures::columnMoments(ascending.store, 1), form);
    EXPECT_DOUBLE_EQ(s.moments.mean, 1000003.3875);
    EXPECT_NEAR(s.moments.variance, 3.9904727404726965, 1e-9);
    EXPECT_NEAR(s.skewness, 0.94151797095948286, 1e-9);
    EXPECT_NEAR(s.kurtosis, 0.31657719416256347, 1e-9);
  }
  values(v, 2);
  statisticsBlock();
  const std::string g = std::string(7, ' ');
  EXPECT_NE(fx.report().find("   Kurtosis" + right(".317", 11) + g + "Skewness" + right(".942", 11)),
            std::string::npos)
      << fx.report();
}

// One value: standard error, deviation, variance, shape and range all 0.
TEST_F(ReportBlocks, StatisticsBlockOfOneValue) {
  values({4.25}, 4);
  statisticsBlock();
  const std::string r = fx.report();
  const std::string g = std::string(7, ' ');
  EXPECT_NE(r.find("   Mean" + right("4.2500", 15) + g + "Std Err" + right(".0000", 12) + g +
                   "Median" + right("4.2500", 13)),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("   Kurtosis" + right(".0000", 11) + g + "Skewness" + right(".0000", 11) + g +
                   "Range" + right(".0000", 14)),
            std::string::npos)
      << r;
}

// Percentiles of 1..9 by hand: pos = 10 * step * s / 100. Thirds give 3.33 and 6.67
// (R's quantile type 6 agrees: 3.333333, 6.666667).
TEST_F(ReportBlocks, PercentileTableLayout) {
  const std::string heading =
      "\r\nPercentile    Value      Percentile    Value      Percentile    Value      \r\n\r\n";
  const std::string gap(6, ' ');
  const std::string undefined = std::string(7, ' ') + "." + std::string(4, ' ');
  struct Case {
    std::vector<double> xs;
    int16_t g;
    std::string body;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 4,
       "  25.00" + right("2.5", 12) + gap + "  50.00" + right("5.0", 12) + gap + "  75.00" +
           right("7.5", 12) + "\r\n"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 3,
       "  33.33" + right("3.3", 12) + gap + "  66.67" + right("6.7", 12) + gap + "\r\n"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, ""},
      {{4}, 5,
       "  20.00" + undefined + gap + "  40.00" + undefined + gap + "  60.00" + undefined +
           "\r\n" + "  80.00" + undefined + gap + "\r\n"},
  };
  for (const Case& c : cases) {
    testing_support::AnalysisFixture f{{"X"}};
    const BothForms sorted(c.xs);
    procedures::writePercentileTable(*f.st, procedures::percentileTable(sorted.forms()[0], c.g, 1));
    EXPECT_EQ(f.report(), heading + c.body) << "g = " << c.g;
  }
}

}  // namespace

namespace {

// 2, 4, 4, 4, 5, 5, 7, 9: mean 5, sd sqrt(32/7) = 2.14 (by hand).
TEST(DescriptiveLine, NumbersMissingTextAndLargeCounts) {
  testing_support::AnalysisFixture fx{{"X"}};
  const MomentRecord r = procedures::columnMoments(storeOf({2, 4, 4, 4, 5, 5, 7, 9}), 1);
  const std::string expected = right("5.00", 11) + right("2.14", 11) + right("2.00", 10) +
                               right("9.00", 10) + right("8", 7);
  EXPECT_EQ(procedures::descriptiveLineText(*fx.st, r, 2), expected);
  // Writing leaves the record alone: a second line reads the same.
  EXPECT_EQ(procedures::descriptiveLineText(*fx.st, r, 2), expected);

  MomentRecord none;
  EXPECT_EQ(procedures::descriptiveLineText(*fx.st, none, 2),
            report::codedBlanks(7) + "Variable is missing for every case" + report::codedBlanks(8));

  // Counts of seven digits stay exact rather than turning into 1.2E+6.
  MomentRecord many;
  for (int i = 0; i < 1234567; ++i) procedures::addObservation(many, 1);
  const std::string line =
      procedures::descriptiveLineText(*fx.st, procedures::finishedMoments(many), 2);
  EXPECT_EQ(line.substr(line.size() - 8), " 1234567");
}

}  // namespace
