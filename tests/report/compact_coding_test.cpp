#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/compact_coding.h"

using report::compressReportLine;
using report::reportAlphabetA;
using report::reportAlphabetB;

namespace {

std::string expand(const std::string& s) {
  return report::expandReportLine(s, reportAlphabetA, reportAlphabetB);
}

// Byte values are worked out by hand: a pair is 110 + 12 * (place in A) + place in B,
// a run is its character's code then 32 + length.
TEST(CompactCoding, EncodesRunsPairsAndLiterals) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> cases[] = {
      {"ab", "ab"},
      {"12", "\xB0"},                  // 110 + 12*5 + 6 = 176
      {"     x", "\x01%x"},            // five blanks: code 1, 32 + 5
      {"   ", "{ "},                    // a run needs a byte after it: a pair and a blank
      {"\xC4\xC4\xC4\xC4 ", "\x06$ "},  // 0xC4 is run code 6
      {"\x05\xFF", "\0\x05\0\xFF"s},
      {"a\nb", "ab"},
      {"x\r\n", "x\r"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(compressReportLine(in), out) << in;
}

TEST(CompactCoding, RoundTripOfAReport) {
  const std::string bar(1, char(0xB3)), rule(30, char(0xC4));
  const std::vector<std::string> report = {
      "FREQUENCIES",
      "",
      "Variable: AGE       Age in years",
      "",
      "   Value  Label                 Frequency   Percent   Valid %   Cum %",
      "  ------  --------------------  ---------  --------  --------  ------",
      "     1.0  18-24                        12     24.00     25.53   25.53",
      "     2.0  25-34                         9     18.00     19.15   44.68",
      "     3.0  35 and older                 26     52.00     55.32  100.00",
      "       .  Missing                       3      6.00",
      "                                   ---------  --------  --------",
      "                          Total        50    100.00    100.00",
      "          " + bar + "       0       1" + bar + " Total",
      "  " + rule + std::string(3, char(0xC5)) + "XXXX" + std::string(5, char(0xF9)),
      "  Chi-square =    12.345   DF =  2   Probability = .0021",
      "Mean        37.120  Std dev     12.001  Variance   144.024",
      "...............0000000000...---......",
      std::string(255, ' '),
      std::string(255, '-'),
  };
  for (const auto& line : report) {
    std::string coded = compressReportLine(line + "\r\n");
    EXPECT_EQ(expand(coded), line + "\r") << line;
    EXPECT_LE(coded.size(), line.size() + 1) << line;
  }
}

TEST(CompactCoding, RoundTripOfEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  std::string withoutLf = all;
  withoutLf.erase(10, 1);
  EXPECT_EQ(expand(compressReportLine(all)), withoutLf);
  // every byte doubled and tripled, so that runs and pairs meet every byte
  std::string runs;
  for (int b = 0; b < 256; ++b)
    if (b != 10) runs += std::string(size_t(1 + b % 4), char(b));
  EXPECT_EQ(expand(compressReportLine(runs)), runs);
}

TEST(CompactCoding, LongRunsNeverCodeALineEnd) {
  // Runs of 234 and 237 would give the count bytes 10 and 13 if not split.
  for (size_t k : {224u, 234u, 237u, 255u}) {
    std::string line = "A" + std::string(k, '-') + "B";
    std::string coded = compressReportLine(line);
    EXPECT_EQ(coded.find_first_of("\r\n"), std::string::npos) << k;
    EXPECT_EQ(expand(coded), line) << k;
  }
}

TEST(CompactCoding, OtherAlphabetsAndDamagedInput) {
  // a pair alphabet of length 3: byte 127 is 4 = 1 * 3 + 1 -> second of A, second of B
  EXPECT_EQ(report::expandReportLine("\x7B\x7F", "ab", "xyz"), "axby");
  // byte 255 lies outside the report alphabets; a code without its byte ends the line
  EXPECT_EQ(expand("a\xFF" "b\x01"), "ab");
  EXPECT_EQ(expand(std::string("c\0", 2)), "c");
}

}  // namespace
