// Case lines converted on several threads give what one thread gives: the
// same bytes of ORDINEX.TMP, cases, illegal values and decimals, whatever
// kind of line meets the cuts between slabs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>

#include "data/case_lines.h"
#include "data/system_file.h"
#include "data/text_split.h"
#include "data_fixture.h"

using data_testing::DataFixture;
using data_testing::readFile;

namespace {

// Lines of four columns, with every kind of line that leaves the quick
// conversion for the splitter spread evenly, so some lie at each cut.
const std::string header = "A,B,C,D\n";

struct MixedText {
  std::string text;
  int32_t cases = 0;

  void add(int lines) {
    for (int i = 1; i <= lines; ++i) {
      std::string n = std::to_string(i);
      if (i % 109 == 0) {
        text += "* note\n";
      } else if (i % 113 == 0) {
        text += "\n";
      } else {
        ++cases;
        if (i % 101 == 0) text += "\"" + n + "\",3.5,x,4\n";
        else if (i % 103 == 0) text += "  " + n + ",6,7,8\n";
        else if (i % 107 == 0) text += n + ",0.25,7,8\r\n";
        else if (i % 127 == 0) text += "abc,1e999,5.,-\n";
        else if (i % 131 == 0) text += n + ",2\n";
        else if (i % 137 == 0) text += n + ",2,3,4,5,6\n";
        else if (i % 139 == 0) text += n + " 2\t3  4\n";
        else if (i == 30001) text += n + ",0.123456789,1,1\n";
        else text += n + "," + std::to_string(i % 1000) + "." + std::to_string(i % 10) + ",-" +
                     std::to_string(i % 77) + ",1e2\n";
      }
    }
  }
};

std::string repeated(const std::string& line, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += line;
  return text;
}

struct Translated {
  bool ok = false;
  data::CaseLineTotals totals;
  std::string systemFile;
};

// The translation on threads from this much text on, lower than the program's
// so the slabs' cuts are met by a text of a few megabytes.
constexpr size_t parallelFrom = size_t(2) << 20;

// Reads the header as the text reader does, then the case lines.
Translated translate(DataFixture& f, const std::string& name, int threads,
                     size_t fromBytes = parallelFrom) {
  Translated t;
  std::FILE* text = std::fopen((f.dir + name).c_str(), "rb");
  data::TextSource src;
  data::startTextSource(src, text);
  auto header = std::make_unique<data::TextFields>();
  EXPECT_TRUE(data::splitTextLine(src, *header));
  t.totals.width = header->count;
  for (int i = 1; i <= t.totals.width; ++i) t.totals.decimals[i] = 1;
  data::SystemFileWriter out;
  const std::string path = f.dir + "rows-" + std::to_string(threads);
  EXPECT_TRUE(data::createSystemFile(*f.st, out, path));
  t.ok = data::translateCaseLines(*f.st, src, out, t.totals, threads, fromBytes);
  t.ok = data::closeSystemFile(*f.st, out) && t.ok;
  std::fclose(text);
  t.systemFile = readFile(path);
  return t;
}

}  // namespace

TEST(CaseLines, ThreadsGiveWhatOneThreadGives) {
  MixedText start;
  start.add(170000);
  start.text.insert(0, header);
  ASSERT_GT(start.text.size(), parallelFrom + 2 * data::caseSlabBytes);
  MixedText more;
  more.add(3000);
  struct Variant {
    const char* name;
    std::string text;
    int32_t cases;
  } variants[] = {
      {"lines end with LF", start.text + more.text, start.cases + more.cases},
      {"last line without LF", start.text + more.text + "7,7,7,7", start.cases + more.cases + 1},
      // More values than the first room of a slab: four from every two characters.
      {"short lines", start.text + repeated("5\n", 3 * data::caseSlabBytes) + more.text,
       start.cases + int32_t(3 * data::caseSlabBytes) + more.cases},
      {"end-of-file mark", start.text + "\x1A" + more.text, start.cases},
      // Longer than a slab: a slab holds it with what was read after it.
      {"line longer than a slab",
       start.text + "1,2," + std::string(data::caseSlabBytes + 1000, '9') + "\n" + more.text,
       start.cases + 1 + more.cases},
      // Longer than a slab's room: no slab holds it whole, and the rest of the
      // file is converted on this thread.
      {"line longer than two slabs",
       start.text + "1,2," + std::string(3 * data::caseSlabBytes, '9') + "\n" + more.text,
       start.cases + 1 + more.cases},
  };
  for (const auto& v : variants) {
    DataFixture f;
    f.write("mixed.dat", v.text);
    Translated one = translate(f, "mixed.dat", 1);
    Translated two = translate(f, "mixed.dat", 2);    // one converting thread and the opening one
    Translated three = translate(f, "mixed.dat", 3);  // three, finishing out of order
    ASSERT_TRUE(one.ok && two.ok && three.ok) << v.name;
    EXPECT_EQ(one.totals.cases, v.cases) << v.name;
    EXPECT_EQ(one.systemFile.size(), size_t(v.cases) * 4 * 8) << v.name;
    EXPECT_EQ(one.totals.slabsOnThreads, 0) << v.name;
    EXPECT_GE(two.totals.slabsOnThreads, 3) << v.name;
    EXPECT_TRUE(one.systemFile == two.systemFile) << v.name;
    EXPECT_TRUE(one.systemFile == three.systemFile) << v.name;
    EXPECT_GE(three.totals.slabsOnThreads, 3) << v.name;
    EXPECT_EQ(three.totals.cases, one.totals.cases) << v.name;
    EXPECT_EQ(three.totals.illegal, one.totals.illegal) << v.name;
    EXPECT_EQ(two.totals.cases, one.totals.cases) << v.name;
    EXPECT_GT(one.totals.illegal, 1000) << v.name;
    EXPECT_EQ(two.totals.illegal, one.totals.illegal) << v.name;
    EXPECT_EQ(one.totals.decimals[2], 9) << v.name;  // from a single line in the middle
    EXPECT_EQ(two.totals.decimals, one.totals.decimals) << v.name;
    EXPECT_EQ(three.totals.decimals, one.totals.decimals) << v.name;
  }
}

// The threads take the lines when the text after the header reaches the
// program's threshold, not when it falls one byte short.
TEST(CaseLines, ThreadsFromTheThresholdOn) {
  for (const size_t bytes : {data::parallelTextBytes - 1, data::parallelTextBytes}) {
    std::string lines;
    while (lines.size() + 16 < bytes) lines += "1,2,3,4\n";
    lines += "1,2,3," + std::string(bytes - lines.size() - 7, '5') + "\n";
    ASSERT_EQ(lines.size(), bytes);
    DataFixture f;
    f.write("edge.dat", header + lines);
    const Translated two = translate(f, "edge.dat", 2, data::parallelTextBytes);
    ASSERT_TRUE(two.ok);
    EXPECT_EQ(two.totals.cases, int32_t(std::count(lines.begin(), lines.end(), '\n'))) << bytes;
    EXPECT_EQ(two.totals.slabsOnThreads > 0, bytes == data::parallelTextBytes) << bytes;
  }
}

// The whole opening: the same report and ORDINEX.TMP with one thread or two.
TEST(CaseLines, OpeningOnThreadsReportsAsOnOne) {
  MixedText text;
  text.add(360000);
  ASSERT_GT(text.text.size(), data::parallelTextBytes + 2 * data::caseSlabBytes);
  std::string report[2], systemFile[2];
  for (int threads : {1, 2}) {
    DataFixture f;
    f.write("mixed.dat", header + text.text);
    setenv("ORDINEX_THREADS", std::to_string(threads).c_str(), 1);
    ASSERT_TRUE(f.open("mixed.dat"));
    unsetenv("ORDINEX_THREADS");
    report[threads - 1] = f.report();
    systemFile[threads - 1] = readFile(f.dir + data::systemFileName);
  }
  EXPECT_NE(report[0].find("illegal values"), std::string::npos);
  EXPECT_EQ(report[1], report[0]);
  EXPECT_TRUE(systemFile[1] == systemFile[0]);
}

// A decimal-comma file split by semicolons reads on the threads as it does on
// one: the slabs take the same turning of ";" and "," as the first buffer.
TEST(CaseLines, SemicolonFileOnThreadsAsOnOne) {
  std::string text = "A;B;C\n";
  for (int i = 1; i <= 400000; ++i)
    text += std::to_string(i) + ";" + std::to_string(i % 100) + "," + std::to_string(i % 7) + ";-1,5\n";
  ASSERT_GT(text.size(), data::parallelTextBytes + 2 * data::caseSlabBytes);
  std::string report[2], systemFile[2];
  for (int threads : {1, 2}) {
    DataFixture f;
    f.write("commas.csv", text);
    setenv("ORDINEX_THREADS", std::to_string(threads).c_str(), 1);
    ASSERT_TRUE(f.open("commas.csv"));
    unsetenv("ORDINEX_THREADS");
    report[threads - 1] = f.report();
    systemFile[threads - 1] = readFile(f.dir + data::systemFileName);
  }
  EXPECT_EQ(report[0].find("illegal values"), std::string::npos) << report[0];
  ASSERT_EQ(systemFile[0].size(), size_t(400000) * 3 * 8);
  // The last case: 400000, 0,6 (400000 % 100 = 0, % 7 = 6), -1,5.
  double last[3];
  std::memcpy(last, systemFile[0].data() + systemFile[0].size() - sizeof last, sizeof last);
  EXPECT_EQ(last[0], 400000.0);
  EXPECT_EQ(last[1], 0.6);
  EXPECT_EQ(last[2], -1.5);
  EXPECT_EQ(report[1], report[0]);
  EXPECT_TRUE(systemFile[1] == systemFile[0]);
}
