// The decimal conversion of data fields; values are checked against the C
// library's strtod, which converts correctly rounded.
#include "data/number_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

TEST(ParseNumber, AcceptsOnlyWholeNumbers) {
  const char* numbers[] = {"0", "-1.5", "+2", "1E3", "1.5E-2", "-.5", "5.", "007",
                           "0.1", "123456789012345678901234567890", "1E-400", "-0.000001E+6"};
  for (const char* t : numbers) {
    double v = 0;
    EXPECT_TRUE(data::parseNumber(t, v)) << t;
    EXPECT_EQ(v, std::strtod(t, nullptr)) << t;
  }
  const char* notNumbers[] = {"", ".", "-", "+.", "1.2.3", "A", "1A", "INF", "NAN", "1E",
                              "1E+", "--1", "1 ", "0X10", "1E400", "-1E309", "E5"};
  for (const char* t : notNumbers) {
    double v = 0;
    EXPECT_FALSE(data::parseNumber(t, v)) << t;
  }
}

// The fast path must round exactly as a correct conversion does.
TEST(ParseNumber, RoundsAsStrtodOnRandomTexts) {
  std::mt19937_64 gen(20261213);
  std::uniform_int_distribution<int> digitCount(1, 22), digit(0, 9), exponent(-30, 30), coin(0, 3);
  for (int i = 0; i < 200000; ++i) {
    std::string t = coin(gen) == 0 ? "-" : "";
    int n = digitCount(gen), point = std::uniform_int_distribution<int>(0, n)(gen);
    for (int k = 0; k < n; ++k) {
      if (k == point) t += '.';
      t += char('0' + digit(gen));
    }
    if (coin(gen) == 1) t += "E" + std::to_string(exponent(gen));
    double v = 0;
    ASSERT_TRUE(data::parseNumber(t, v)) << t;
    ASSERT_EQ(v, std::strtod(t.c_str(), nullptr)) << t;
  }
}

}  // namespace
