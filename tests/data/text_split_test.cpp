// Splitting the lines of text data files; the expected fields follow the
// separator rules worked through by hand.
#include "data/text_split.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "split_helper.h"

namespace {

struct Line {
  bool dataLine;
  std::vector<std::string> fields;
};

// Every line of the text, split through a buffer of the given size.
std::vector<Line> splitAll(const std::string& text, size_t bufferSize = 1 << 16) {
  std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  if (text.empty()) f = std::tmpfile();
  data::TextSource src;
  src.buffer.resize(bufferSize);
  data::startTextSource(src, f);
  data::TextFields fields;
  std::vector<Line> lines;
  while (data::splitTextLine(src, fields)) {
    Line l{fields.dataLine, {}};
    for (int i = 1; i <= fields.count; ++i) l.fields.emplace_back(fields.field(i));
    lines.push_back(l);
  }
  std::fclose(f);
  return lines;
}

TEST(SplitTextLine, SeparatorRules) {
  struct Case {
    const char* line;
    std::vector<std::string> fields;
  } cases[] = {
      {"1,2,3", {"1", "2", "3"}},
      {"1, 2", {"1", "", "2"}},           // comma then space: two separators
      {"1,,3", {"1", "", "3"}},
      {"1   2\t\t3", {"1", "2", "", "3"}},  // a run of spaces is one separator, tabs count each
      {"   a  b", {"A", "B"}},             // leading spaces separate nothing
      {"x y ", {"X", "Y", ""}},            // a trailing space adds an empty field
      {"   ", {""}},                        // only spaces: one empty field, still a data line
      {"\"a,b\",c", {"A", "B", "C"}},       // quotes dropped and protect nothing
      {"name_1,Größe", {"NAME_1", "GRößE"}},  // only a to z are upper-cased
  };
  for (const auto& c : cases) {
    auto lines = splitAll(std::string(c.line) + "\n");
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_TRUE(lines[0].dataLine) << c.line;
    EXPECT_EQ(lines[0].fields, c.fields) << c.line;
  }
}

TEST(SplitTextLine, CommentLinesAndLastLineWithoutEnd) {
  auto lines = splitAll("* note\n\nA B\n*1 2\n3 4");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_FALSE(lines[0].dataLine);
  EXPECT_FALSE(lines[1].dataLine);
  EXPECT_TRUE(lines[2].dataLine);
  EXPECT_FALSE(lines[3].dataLine);
  EXPECT_EQ(lines[4].fields, (std::vector<std::string>{"3", "4"}));
  EXPECT_TRUE(splitAll("").empty());
}

// Files from other systems: a UTF-8 byte-order mark is no part of the first
// name, and the text ends at a Ctrl-Z end-of-file mark.
TEST(SplitTextLine, ByteOrderMarkAndEndOfFileMark) {
  auto lines = splitAll("\xEF\xBB\xBFid,x\r\n1,2\r\n\x1A\r\n3,4\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].fields, (std::vector<std::string>{"ID", "X"}));
  EXPECT_EQ(lines[1].fields, (std::vector<std::string>{"1", "2"}));
}

TEST(SplitTextLine, AtMost35Fields) {
  std::string line;
  for (int i = 1; i <= 40; ++i) line += std::to_string(i) + (i < 40 ? "," : "\n");
  auto lines = splitAll(line + "after\n");
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].fields.size(), 35u);
  EXPECT_EQ(lines[0].fields[34], "35");
  // The rest of the long line is skipped.
  EXPECT_EQ(lines[1].fields, std::vector<std::string>{"AFTER"});
}

// A line far beyond 255 characters keeps every field: fields of 15
// characters and a space put a separator on position 256, the first of the
// second piece of 255, and a field across the end of that piece.
TEST(SplitTextLine, LongLineKeepsEveryField) {
  std::string line;
  std::vector<std::string> expected;
  for (int i = 0; i < 34; ++i) {
    std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    std::string f = "F" + std::string(12, char('A' + i % 26)) + number;
    expected.push_back(f);
    line += f + " ";
  }
  expected.push_back("");  // the trailing space
  ASSERT_EQ(line[255], ' ');
  ASSERT_NE(line[510], ' ');
  auto lines = splitAll(line + "\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].fields, expected);
}

TEST(SplitTextLine, FieldLongerThan255IsMarkedCut) {
  data::TextFields fields = data_testing::splitFirstLine(std::string(300, '7') + ",1\n");
  EXPECT_EQ(fields.count, 2);
  EXPECT_TRUE(fields.fieldCut(1));
  EXPECT_FALSE(fields.fieldCut(2));
  EXPECT_EQ(fields.field(1).size(), 255u);
}

// Files written with CR LF read exactly as the same file with LF, also when a
// CR LF pair is cut by the end of the read buffer.
TEST(SplitTextLine, CrLfReadsAsLf) {
  const std::string lf = "* comment\nA,B\n1.5,2\n\n3,\"x\"\n  7 8\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  auto expected = splitAll(lf);
  for (size_t size : {size_t(1), size_t(2), size_t(3), size_t(5), size_t(1 << 16)}) {
    auto got = splitAll(crlf, size);
    ASSERT_EQ(got.size(), expected.size()) << size;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].dataLine, expected[i].dataLine) << size << " line " << i;
      EXPECT_EQ(got[i].fields, expected[i].fields) << size << " line " << i;
    }
  }
  // A CR inside a line is a character of its field.
  EXPECT_EQ(splitAll("1\r2\n")[0].fields, std::vector<std::string>{"1\r2"});
}

}  // namespace
