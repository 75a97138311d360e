// Expected texts are worked out by hand from the formatting rules (fixed form,
// decimals cut one character at a time, floating form narrowed to the width,
// leading zero dropped) and agree with a separate model of those rules written
// with Python's exact decimals; decimal exponents were re-counted with Python's floats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "core/program_state.h"
#include "report/report_writer.h"

using report::formatNumber;

namespace {

struct NumberCase {
  double x;
  int w, d;
  bool suppress;
  const char* expected;
};

TEST(FormatNumber, EveryBranch) {
  const NumberCase cases[] = {
      // leading zero dropped, or kept when suppression is off
      {0.5, 8, 3, true, "    .500"},
      {0.5, 8, 3, false, "   0.500"},
      {-0.25, 6, 2, true, "  -.25"},
      {0.0, 6, 2, true, "   .00"},
      {0.0, 6, 2, false, "  0.00"},
      {-0.0, 6, 2, false, "  0.00"},
      // fits as it is
      {3.14159, 8, 2, true, "    3.14"},
      {-42.0, 5, 0, true, "  -42"},
      // decimals cut, not rounded: 1234.57 loses its 7, not rounded to 1234.6
      {1234.5678, 7, 2, true, " 1234.5"},
      // the point goes with the last decimal and the text is padded back
      {123456.789, 8, 3, true, "  123456"},
      {-1.25, 4, 2, true, "  -1"},
      // at most 1 in size: never cut, so the field grows
      {0.123456, 4, 5, true, "  .12346"},
      {1.0, 3, 4, true, " 1.0000"},
      // floating-point form, exponent zeros dropped before mantissa digits
      {1.5e10, 10, 3, true, " 1.500E+10"},
      {-1.5e10, 10, 3, true, " -1.500E+10"},
      {1.5e100, 10, 0, true, " 1.50E+100"},
      {1e15, 12, 2, true, " 1.00000E+15"},
      // an exact half goes away from zero
      {0.125, 6, 2, true, "   .13"},
      {2.5, 4, 0, true, "   3"},
      {-2.5, 4, 0, true, "  -3"},
      {0.375, 6, 2, false, "  0.38"},
      {1.005, 6, 2, true, "  1.00"},  // stored just below 1.005: no half to round
      {0.15, 5, 1, false, "  0.1"},
      // the floating-point form rounds its halves the same way
      {1.25e6, 7, 0, true, " 1.3E+6"},
      {-1.25e6, 7, 0, true, " -1.3E+6"},
      {1.35e6, 7, 0, true, " 1.4E+6"},
      {9.85e6, 7, 0, true, " 9.9E+6"},
      {-9.95e6, 7, 0, true, " -1.0E+7"},  // the carry moves into the exponent
      // a half where one step of the double is larger than the last decimal (2^-6 here)
      {125966645949677.125, 20, 2, true, "  125966645949677.13"},
      {-125966645949677.125, 20, 2, true, " -125966645949677.13"},
      // an overflowed or undefined result prints as a value that is not there
      {HUGE_VAL, 3, 1, true, "   "},
      {-HUGE_VAL, 2, 0, true, "  "},
      {std::nan(""), 11, 2, true, "           "},
      {-std::nan(""), 11, 2, false, "           "},
      // the largest finite double still has its digits
      {-1.7976931348623157e308, 10, 2, true, " -1.79E+308"},
      // values that are not there
      {core::systemMissing, 6, 2, true, "      "},
      {core::blankValue, 5, 0, true, "     "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(formatNumber(c.x, c.w, c.d, c.suppress), c.expected)
        << c.x << " w=" << c.w << " d=" << c.d;
}

TEST(FormatNumber, FollowsTheStateFlagAndLeftForm) {
  auto st = std::make_unique<core::ProgramState>();
  EXPECT_EQ(formatNumber(*st, 0.5, 8, 3), "    .500");
  EXPECT_EQ(report::formatNumberLeft(*st, 0.5, 8, 3), ".500    ");
  EXPECT_EQ(report::formatNumberLeft(*st, core::systemMissing, 4, 1), "    ");
  st->report.leadingZeroSuppression = false;
  EXPECT_EQ(formatNumber(*st, 0.5, 8, 3), "   0.500");
}

TEST(FormatNumber, WidthLimitsAndNoOverflow) {
  EXPECT_EQ(formatNumber(1e308, 255, 2, true).size(), 255u);
  std::string wide = formatNumber(0.5, 3, 400, true);
  EXPECT_EQ(wide.size(), 255u);
  EXPECT_EQ(wide.substr(0, 5), "  .50");
}

TEST(IntToText, RightAlignedAndWiderWhenNeeded) {
  EXPECT_EQ(report::intToText(42, 5), "   42");
  EXPECT_EQ(report::intToText(-7, 1), "-7");
  EXPECT_EQ(report::intToText(INT32_MIN, 3), "-2147483648");
  EXPECT_EQ(report::intToText(0, 0), "0");
}

TEST(DecimalExponent, Cases) {
  const std::pair<double, int> cases[] = {
      {0, 1},    {1, 0},      {-1, 0},     {10, 1},    {100, 2},    {101, 3},     {1000, 3},
      {-250, 3}, {0.5, -1},   {0.05, -2},  {0.001, -3}, {0.0001, -4}, {1e300, 301},
  };
  for (auto [x, e] : cases) EXPECT_EQ(report::decimalExponent(x), e) << x;
  // an infinite value must not loop for ever
  EXPECT_GT(report::decimalExponent(HUGE_VAL), 300);
}

TEST(Power, SignDroppedAndZero) {
  EXPECT_EQ(report::power(0, 5), 0);
  EXPECT_NEAR(report::power(-2, 3), 8, 1e-12);
  EXPECT_NEAR(report::power(10, -2), 0.01, 1e-15);
}

TEST(AutoDecimals, Cases) {
  struct C {
    double start, step;
    int decimals;
  };
  // Worked by hand: c starts at 3 (|exponent| + 2 for steps below 0.001) and
  // drops while one decimal fewer rounds both numbers to the same value.
  const C cases[] = {
      {0, 0.25, 2}, {0, 0.001, 3}, {0, 0.0001, 4}, {10, 5, 0},  {0.5, 1, 1},
      {1.25, 0.5, 2}, {0, 0, 0},   {2.5e10, 1e10, 0}, {-3.75, 0.1, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(report::autoDecimals(c.start, c.step), c.decimals) << c.start << " " << c.step;
  EXPECT_EQ(report::decimalsFor(0, 5, 1), 1);
  EXPECT_EQ(report::decimalsFor(0, 0.25, 1), 2);
  EXPECT_EQ(report::decimalsFor(0, 0.5, 3), 3);
}

TEST(FormatCaseValue, NumbersAndStrings) {
  auto st = std::make_unique<core::ProgramState>();
  core::VariableInfo num;
  num.type = core::TypeNumber;
  EXPECT_EQ(report::formatCaseValue(*st, 3.5, num, 8, 1), "     3.5");
  EXPECT_EQ(report::formatCaseValue(*st, core::systemMissing, num, 4, 1), "    ");

  core::VariableInfo str;
  str.type = core::TypeString;
  double slot;
  std::memcpy(&slot, "ABCDEFGH", 8);
  str.width = 5;
  EXPECT_EQ(report::formatCaseValue(*st, slot, str, 8, 0), "   ABCDE");
  str.width = 12;  // never more than the slot's 8 bytes
  EXPECT_EQ(report::formatCaseValue(*st, slot, str, 3, 0), "ABCDEFGH");
  std::memcpy(&slot, " AB     ", 8);
  EXPECT_EQ(report::formatCaseValue(*st, slot, str, 6, 0), "    AB");
}

TEST(TextOps, Cases) {
  EXPECT_EQ(report::padRight("ab", 4), "ab  ");
  EXPECT_EQ(report::padRight("abcde", 4), "abcde");
  EXPECT_EQ(report::padLeft("ab", 4), "  ab");
  EXPECT_EQ(report::centerText("ab", 7), "  ab   ");
  EXPECT_EQ(report::centerText("abc", 2), "abc");
  EXPECT_EQ(report::replicate('=', 3), "===");
  EXPECT_EQ(report::replicate('=', 0), "");
  EXPECT_EQ(report::trimBlanks("  a b  "), "a b");
  EXPECT_EQ(report::trimBlanks("   "), "");
  EXPECT_EQ(report::toUpperAscii("abz{\x84"), "ABZ{\x84");
}

}  // namespace
