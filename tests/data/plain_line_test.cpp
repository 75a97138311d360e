// The quick conversion of plain case lines must give exactly what splitting
// the line and converting its fields gives; random lines over the characters
// that matter compare the two.
#include "data/plain_line.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <cstring>
#include <memory>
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
  // Room for one field past the most a line has, which tests of the limit use.
  double values[data::maxTextFields + 2];
  int decimals[data::maxTextFields + 2];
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
// Converts `lines` in runs of one to three lines with convertPlainLines and
// checks every line against its conversion alone; returns the lines converted
// and the lines left to the splitter.
std::pair<size_t, size_t> expectRunsAsLineByLine(const std::vector<std::string>& lines, int width) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  const char* p = text.data();
  const char* end = text.data() + text.size();
  size_t line = 0, converted = 0, stops = 0;
  std::vector<int> largest(size_t(width) + 1), expectedLargest(size_t(width) + 1);
  while (line < lines.size()) {
    std::vector<double> values(3 * size_t(width) + 1);
    int64_t illegal = 0;
    const char* from = p;
    const size_t rows = 1 + line % 3;
    const size_t n =
        data::convertPlainLines(p, end, width, values.data(), rows, largest.data(), illegal);
    EXPECT_LE(n, rows);
    int64_t expectedIllegal = 0;
    for (size_t k = 0; k < n; ++k, ++line) {
      Converted c;
      EXPECT_TRUE(quickly(lines[line], width, c)) << "[" << lines[line] << "]";
      expectedIllegal += c.illegal;
      for (int f = 1; f <= width; ++f) {
        EXPECT_EQ(std::memcmp(&values[k * size_t(width) + size_t(f)], &c.values[size_t(f - 1)], 8), 0)
            << "[" << lines[line] << "] field " << f;
        expectedLargest[size_t(f)] = std::max(expectedLargest[size_t(f)], c.decimals[size_t(f - 1)]);
      }
      from += lines[line].size() + 1;
    }
    EXPECT_EQ(p, from);
    EXPECT_EQ(illegal, expectedIllegal);
    if (::testing::Test::HasFailure()) return {converted, stops};
    converted += n;
    if (n < rows && line < lines.size()) {  // stopped before a line left to the splitter: step over it
      Converted c;
      EXPECT_FALSE(quickly(lines[line], width, c)) << "[" << lines[line] << "]";
      p += lines[line].size() + 1;
      ++line;
      ++stops;
    }
  }
  EXPECT_EQ(largest, expectedLargest);
  return {converted, stops};
}

// The fields between separators, then the tail (the LF comes after it).
std::string lineOf(const std::vector<std::string>& fields, const std::string& separator,
                   const std::string& tail) {
  std::string line;
  for (size_t f = 0; f < fields.size(); ++f) line += (f ? separator : "") + fields[f];
  return line + tail;
}

TEST(PlainLine, RunsOfLinesAsLineByLine) {
  const std::string alphabet = "0123456789012345678901234567890123456789..,,, -E\"*\r";
  std::mt19937 gen(11);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 24);
  std::vector<std::string> lines;
  for (int n = 0; n < 20000; ++n) {
    std::string line;
    for (int k = length(gen); k > 0; --k) line += alphabet[pick(gen)];
    lines.push_back(line);
  }
  const auto [converted, stops] = expectRunsAsLineByLine(lines, 4);
  EXPECT_GT(converted, lines.size() / 4);
  EXPECT_GT(stops, lines.size() / 10);
}

// Lines of one-digit codes between commas take a way of their own; among them
// come lines that nearly are such lines (a field of two digits, a decimal, a
// field too few or too many, an empty field, CR LF, a semicolon, a sign, a
// space, a lone CR), at widths 1, 2, 4 and the largest, 35.
TEST(PlainLine, LinesOfOneDigitCodesAsLineByLine) {
  std::mt19937 gen(12);
  for (int width : {1, 2, 4, data::maxTextFields}) {
    std::uniform_int_distribution<int> digit(0, 9), field(0, width - 1), kind(0, 12);
    std::vector<std::string> lines;
    for (int n = 0; n < 6000; ++n) {
      std::vector<std::string> fields;
      for (int f = 0; f < width; ++f) fields.push_back(std::string(1, char('0' + digit(gen))));
      std::string sep = ",", tail;
      const int k = kind(gen);
      const size_t at = size_t(field(gen));
      if (k == 1) fields[at] += char('0' + digit(gen));
      if (k == 2) fields[at] += ".5";
      if (k == 3) fields.pop_back();
      if (k == 4) fields.push_back("7");
      if (k == 5) fields[at].clear();
      if (k == 6) tail = "\r";
      if (k == 7) sep = ";";
      if (k == 8) fields[at] = "-" + fields[at];
      if (k == 9) fields[at] += " ";
      if (k == 10) fields[at] += "\r";
      lines.push_back(lineOf(fields, sep, tail));
    }
    const auto [converted, stops] = expectRunsAsLineByLine(lines, width);
    EXPECT_GT(converted, lines.size() / 2) << width;
    EXPECT_GT(stops, 0u) << width;
  }
}

// Lines of plain numbers (a sign, digits, a point, digits) take a way of their
// own that never looks for the end of the text; among them come numbers at and
// past its limits (19 and 20 digits, one of them 2^64 + 1; 2^53 and 2^53 + 1
// as the mantissa, with and without a point; a fraction of 19 digits) and
// lines it leaves to the general loop (an empty field, a lone point or sign,
// two points, an exponent, a space, a field too few or too many), separated by
// commas or tabs, ended by LF or CR LF, at widths 1, 2, 6, the largest (35)
// and one past it, which the general loop takes.
TEST(PlainLine, LinesOfPlainNumbersAsLineByLine) {
  std::mt19937 gen(13);
  std::uniform_int_distribution<int> digit(0, 9), digits(0, 8), kind(0, 60), sign(0, 5);
  const std::vector<std::string> odd = {"",   ".",   "-",   "+.",   "1.2.3",  "1e5",
                                        "5.", ".5",  "-.5", " 7",   "7 ",     "9007199254740992",
                                        "9007199254740993", "-9007199254740993",
                                        "1234567890123456789", "12345678901234567890",
                                        "0.1234567890123456789", "00000000000000000001.5",
                                        "18446744073709551617", "900719925474099.3",
                                        "90071992547409.93", "-9007199254740.995"};
  size_t allStops = 0;
  for (int width : {1, 2, 6, data::maxTextFields, data::maxTextFields + 1}) {
    std::uniform_int_distribution<int> field(0, width - 1);
    std::vector<std::string> lines;
    for (int n = 0; n < 3000; ++n) {
      std::vector<std::string> fields;
      for (int f = 0; f < width; ++f) {
        std::string t = sign(gen) == 0 ? "-" : sign(gen) == 0 ? "+" : "";
        for (int k = digits(gen); k >= 0; --k) t += char('0' + digit(gen));
        if (digit(gen) < 6) {
          t += '.';
          for (int k = digits(gen); k > 0; --k) t += char('0' + digit(gen));
        }
        fields.push_back(t);
      }
      // An odd field, a field too few or too many, tabs, CR LF, or as made.
      const size_t k = size_t(kind(gen)), odds = odd.size();
      if (k < odds) fields[size_t(field(gen))] = odd[k];
      if (k == odds) fields.pop_back();
      if (k == odds + 1) fields.push_back("7");
      const std::string sep = k == odds + 2 || k == odds + 3 ? "\t" : ",";
      lines.push_back(lineOf(fields, sep, k == odds + 4 || k == odds + 5 ? "\r" : ""));
    }
    const auto [converted, stops] = expectRunsAsLineByLine(lines, width);
    EXPECT_GT(converted, lines.size() / 2) << width;
    allStops += stops;
  }
  EXPECT_GT(allStops, 0u);
}

// A run ends before a line whose LF is not in the text yet, wherever the text
// stops in it, and reads nothing past the text (as the address sanitizer sees).
TEST(PlainLine, RunsStopBeforeALineWithoutItsEnd) {
  const std::string whole = "1.5,-2\n37.25,4\n";
  for (size_t cut = whole.find('\n') + 1; cut < whole.size(); ++cut) {
    const auto text = std::make_unique<char[]>(cut);
    std::memcpy(text.get(), whole.data(), cut);
    const char* p = text.get();
    double values[5];
    int largest[3] = {0, 0, 0};
    int64_t illegal = 0;
    EXPECT_EQ(data::convertPlainLines(p, text.get() + cut, 2, values, 2, largest, illegal), 1u)
        << cut;
    EXPECT_EQ(p, text.get() + whole.find('\n') + 1) << cut;
    EXPECT_EQ(values[1], 1.5);
    EXPECT_EQ(values[2], -2);
  }
}

}  // namespace
