// The quick conversion of plain case lines must give exactly what splitting
// the line and converting its fields gives; random lines over the characters
// that matter compare the two.
#include "data/plain_line.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "core/constants.h"
#include "data/number_text.h"
#include "data/text_split.h"
#include "split_helper.h"

namespace {

constexpr double M = core::systemMissing;

struct Converted {
  std::vector<double> values;
  std::vector<int> decimals;
  int64_t illegal = 0;
};

// The reference: splitTextLine, then parseDataValue on each field.
Converted bySplitting(const std::string& line, int width) {
  data::TextFields fields = data_testing::splitFirstLine(line + "\n");
  Converted c;
  for (int i = 1; i <= width; ++i) {
    double v = 0;
    bool ok = i <= fields.count && !fields.fieldCut(i) && data::parseDataValue(fields.field(i), v);
    c.values.push_back(ok ? v : core::systemMissing);
    c.decimals.push_back(fields.decimals(i));
    c.illegal += !ok;
  }
  return c;
}

// The quick conversion of the line followed by its LF, which it must pass.
bool quickly(const std::string& line, int width, Converted& c) {
  std::string text = line + "\n";
  double values[36];
  int decimals[36];
  const char* next = nullptr;
  const char* end = text.data() + text.size();
  if (!data::convertPlainLine(text.data(), end, width, values, decimals, c.illegal, next))
    return false;
  EXPECT_EQ(next, end) << line;
  c.values.assign(values + 1, values + 1 + width);
  c.decimals.assign(decimals + 1, decimals + 1 + width);
  return true;
}

TEST(PlainLine, TakesPlainLinesAndLeavesTheRest) {
  const char* taken[] = {"1,2.5,3", "4,,6", "1 2  3", "-1E2\t.\t7.", "x.12,5", "1,",
                         "1",       "1,2,3,\"4\"", "2.25\r", "12345678901234567890,1",
                         "1E30,2", "1E400,-1E-400", "0.1E-300,5"};
  const char* left[] = {"", "\r", "*1,2", " 1,2", "\"1\",2", "1\r2,3"};
  for (const char* t : taken) {
    Converted c;
    EXPECT_TRUE(quickly(t, 3, c)) << t;
    Converted ref = bySplitting(t, 3);
    EXPECT_EQ(c.values, ref.values) << t;
    EXPECT_EQ(c.decimals, ref.decimals) << t;
    EXPECT_EQ(c.illegal, ref.illegal) << t;
  }
  for (const char* t : left) {
    Converted c;
    EXPECT_FALSE(quickly(t, 3, c)) << t;
    EXPECT_EQ(c.illegal, 0) << t;
  }
  // A line whose end is not in the buffer yet is left as well.
  double values[4];
  int decimals[4];
  int64_t illegal = 0;
  const char* next = nullptr;
  const std::string cut = "1,2,3";
  EXPECT_FALSE(data::convertPlainLine(cut.data(), cut.data() + cut.size(), 3, values, decimals,
                                      illegal, next));
}

// The largest 6-byte real, (2 - 2^-39) * 2^126 = 2^127 - 2^87, is kept: as
// 1.7014118346031449E38 (the shortest text that reads back as that double, by
// Python's repr) and as its exact integer. The next double up,
// 1.701411834603145E38 (Python's math.nextafter), and anything beyond is illegal.
TEST(PlainLine, SixByteRealRangeAtAndPastTheLimit) {
  const double max = 0x1.fffffffffep126;
  const struct {
    const char* line;
    std::vector<double> values;
    int64_t illegal;
  } cases[] = {
      {"1.7014118346031449E38,-1.7014118346031449E38", {max, -max}, 0},
      {"1.701411834603145E38,-1.701411834603145E38", {M, M}, 2},
      {"170141183460314489226776631181521715200,1E38", {max, 1e38}, 0},
      {"-1E308,1E308", {M, M}, 2},
      {"1E-300,-1E38", {1e-300, -1e38}, 0},
  };
  for (const auto& c : cases) {
    Converted got;
    ASSERT_TRUE(quickly(c.line, 2, got)) << c.line;
    EXPECT_EQ(got.values, c.values) << c.line;
    EXPECT_EQ(got.illegal, c.illegal) << c.line;
  }
}

// Under the address sanitizer every line costs tens of times more; a tenth of
// the lines still covers every shape, and the plain build runs them all.
#if defined(__SANITIZE_ADDRESS__) || defined(ORDINEX_SANITIZED)
constexpr int randomLines = 30000;
#else
constexpr int randomLines = 300000;
#endif

TEST(PlainLine, AgreesWithSplittingOnRandomLines) {
  const std::string alphabet = "0123456789012345678901234567890123456789..,,,  \t-+Eex\"*\r";
  std::mt19937 gen(7);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 40), width(1, 35);
  int taken = 0;
  for (int n = 0; n < randomLines; ++n) {
    std::string line;
    for (int k = length(gen); k > 0; --k) line += alphabet[pick(gen)];
    int w = width(gen);
    Converted c;
    if (!quickly(line, w, c)) continue;
    ++taken;
    Converted ref = bySplitting(line, w);
    ASSERT_EQ(c.illegal, ref.illegal) << "[" << line << "] " << w;
    ASSERT_EQ(c.decimals, ref.decimals) << "[" << line << "] " << w;
    for (int i = 0; i < w; ++i)
      ASSERT_EQ(std::memcmp(&c.values[size_t(i)], &ref.values[size_t(i)], 8), 0)
          << "[" << line << "] field " << i + 1;
  }
  // the comparison covered lines of every shape the quick path takes
  EXPECT_GT(taken, randomLines / 6);
}

// Runs of lines converted at once give, line for line, what converting each
// line alone gives, and stop before a line the quick conversion leaves or
// after `rows` lines.
TEST(PlainLine, RunsOfLinesAsLineByLine) {
  const std::string alphabet = "0123456789012345678901234567890123456789..,,, -E\"*\r";
  std::mt19937 gen(11);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 24);
  constexpr int width = 4;
  std::vector<std::string> lines;
  std::string text;
  for (int n = 0; n < 20000; ++n) {
    std::string line;
    for (int k = length(gen); k > 0; --k) line += alphabet[pick(gen)];
    lines.push_back(line);
    text += line + "\n";
  }
  const char* p = text.data();
  const char* end = text.data() + text.size();
  size_t line = 0, converted = 0, stops = 0;
  int largest[width + 1] = {};
  int expectedLargest[width + 1] = {};
  while (line < lines.size()) {
    double values[3 * width + 1];
    int64_t illegal = 0;
    const char* from = p;
    const size_t rows = 1 + line % 3;
    const size_t n = data::convertPlainLines(p, end, width, values, rows, largest, illegal);
    ASSERT_LE(n, rows);
    int64_t expectedIllegal = 0;
    for (size_t k = 0; k < n; ++k, ++line) {
      Converted c;
      ASSERT_TRUE(quickly(lines[line], width, c)) << "[" << lines[line] << "]";
      expectedIllegal += c.illegal;
      for (int f = 1; f <= width; ++f) {
        ASSERT_EQ(std::memcmp(&values[k * width + size_t(f)], &c.values[size_t(f - 1)], 8), 0)
            << "[" << lines[line] << "] field " << f;
        expectedLargest[f] = std::max(expectedLargest[f], c.decimals[size_t(f - 1)]);
      }
      from += lines[line].size() + 1;
    }
    ASSERT_EQ(p, from);
    EXPECT_EQ(illegal, expectedIllegal);
    converted += n;
    if (n < rows) {  // stopped before a line left to the splitter: step over it
      Converted c;
      ASSERT_FALSE(quickly(lines[line], width, c)) << "[" << lines[line] << "]";
      p += lines[line].size() + 1;
      ++line;
      ++stops;
    }
  }
  for (int f = 1; f <= width; ++f) EXPECT_EQ(largest[f], expectedLargest[f]) << f;
  EXPECT_GT(converted, lines.size() / 4);
  EXPECT_GT(stops, lines.size() / 10);
}

}  // namespace
