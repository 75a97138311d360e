// The 27 estimators a resampling run can study (1..9 also the association
// matrix's coefficients): what each is called and how the run and its report
// treat it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace core {

// Random pairing swaps the x and y of a drawn pair half of the time: never,
// always (the paired rank tests), or only for the paired t-test.
enum class EstimatorExchange : uint8_t { Never, Always, WhenPaired };

// The decimals its estimates print with (at least 3 in every case).
enum class EstimatorDecimals : uint8_t { Four, YVariable, XVariable };

struct EstimatorProperties {
  int code;
  const char* name;  // as the report and the dialogs' lists show it
  // The run collects the data again after the observed estimate, which may
  // have reordered, filtered or ranked them.
  bool reloads;
  EstimatorExchange exchange;
  // Its test has one rejection region (no one-tailed column).
  bool upperTail;
  // The bias-corrected interval is printed whatever the sample size.
  bool biasCorrected;
  // It has a test probability, so a power or type I error table.
  bool test;
  EstimatorDecimals decimals;
};

// 1..20 study a pair of variables, 21..27 one variable.
inline constexpr int firstEstimator = 1, lastEstimator = 27;

namespace estimator_detail {
using X = EstimatorExchange;
using D = EstimatorDecimals;
// code, name, reloads, exchange, upper tail, bias corrected, test, decimals
inline constexpr std::array<EstimatorProperties, 27> table = {{
    {1, "Kendall's Tau-a", false, X::Never, false, true, true, D::Four},
    {2, "Kendall's Tau-b", false, X::Never, false, true, true, D::Four},
    {3, "Kendall-Stuart's Tau-c", false, X::Never, false, true, true, D::Four},
    {4, "Somer's D : symmetric", false, X::Never, false, true, true, D::Four},
    {5, "Somer's D : X dependent", false, X::Never, false, true, true, D::Four},
    {6, "Somer's D : Y dependent", false, X::Never, false, true, true, D::Four},
    {7, "Goodman-Kruskal's Gamma", false, X::Never, false, true, true, D::Four},
    {8, "Spearman's R", false, X::Never, false, true, true, D::Four},
    {9, "Pearson's R", true, X::Never, false, true, true, D::Four},
    {10, "Regression slope", false, X::Never, false, true, false, D::YVariable},
    {11, "Regression intercept", false, X::Never, false, true, false, D::YVariable},
    {12, "Student T", false, X::WhenPaired, false, false, true, D::Four},
    {13, "Student F", false, X::Never, true, false, true, D::Four},
    {14, "Diff. between means", false, X::WhenPaired, false, true, false, D::XVariable},
    {15, "Diff. between variance", true, X::WhenPaired, false, true, false, D::XVariable},
    {16, "Mann-Whitney U test (Z)", true, X::Never, false, false, true, D::Four},
    {17, "Wilcoxon signed-rank test", true, X::Always, false, false, true, D::Four},
    {18, "Sign test (Z)", true, X::Always, false, false, true, D::Four},
    {19, "Kruskal-Wallis Anova", true, X::Never, true, false, true, D::Four},
    {20, "Median test", true, X::Never, true, false, true, D::Four},
    {21, "Mean", true, X::Never, false, true, false, D::XVariable},
    {22, "Variance", true, X::Never, false, false, false, D::XVariable},
    {23, "Standard deviation", false, X::Never, false, false, false, D::XVariable},
    {24, "Standard error", false, X::Never, false, false, false, D::XVariable},
    {25, "Median", false, X::Never, false, false, false, D::XVariable},
    {26, "Kurtosis", false, X::Never, false, false, false, D::Four},
    {27, "Skewness", false, X::Never, false, false, false, D::Four},
}};
static_assert([] {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].code != int(i) + 1) return false;
  return true;
}(), "rows lie in code order");
}  // namespace estimator_detail

inline constexpr bool isEstimator(int code) { return code >= firstEstimator && code <= lastEstimator; }

// The estimator's row; code must be 1..27.
inline constexpr const EstimatorProperties& estimator(int code) {
  return estimator_detail::table[std::size_t(code - firstEstimator)];
}

// Its name, "" outside 1..27.
inline constexpr const char* estimatorName(int code) {
  return isEstimator(code) ? estimator(code).name : "";
}

}  // namespace core
