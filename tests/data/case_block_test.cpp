// Reading cases in blocks of eight, the completeness test of a pair and the
// value store. Fixture files are tiny; expected counts are counted by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "data/memory.h"
#include "data/pair_stream.h"
#include "data/value_labels.h"
#include "data/value_store.h"
#include "data_fixture.h"

namespace {

using data_testing::DataFixture;
constexpr double M = core::systemMissing;

std::string numbersFile(int n) {
  std::string t = "V\n";
  for (int i = 1; i <= n; ++i) t += std::to_string(i) + "\n";
  return t;
}

void setLists(core::ProgramState& st, std::vector<int16_t> x, std::vector<int16_t> y) {
  auto& d = st.data;
  d.xList.count = int16_t(x.size());
  for (size_t i = 0; i < x.size(); ++i) d.xList.vars[i + 1] = x[i];
  d.yList.count = int16_t(y.size());
  for (size_t i = 0; i < y.size(); ++i) d.yList.vars[i + 1] = y[i];
}

TEST(CaseBlock, BlocksOfEightUpToTheCaseCount) {
  struct Case {
    int cases;
    std::vector<int> rowsPerBlock;
  } cases[] = {{0, {0}}, {16, {8, 8}}, {17, {8, 8, 1}}, {5, {5}}};
  for (const auto& c : cases) {
    DataFixture f;
    f.write("n.dat", numbersFile(c.cases));
    ASSERT_TRUE(f.open("n.dat"));
    auto& b = f.st->data.block;
    std::vector<int> rows;
    data::rewindCases(*f.st);
    do {
      data::readCaseBlock(*f.st);
      rows.push_back(b.rowsFilled);
    } while (b.casesRead < f.st->data.dict.caseCount);
    EXPECT_EQ(rows, c.rowsPerBlock) << c.cases;
    EXPECT_EQ(b.casesRead, c.cases);
    // The indicator at column 73 shows the cases read.
    std::string shown = std::to_string(c.cases);
    EXPECT_EQ(screen::rowText(f.st->screen, 1).substr(72, 8),
              std::string(8 - shown.size(), ' ') + shown);
    data::collectValues(*f.st, 1);
    EXPECT_EQ(f.st->data.store.pairCount(), c.cases);
  }
}

// X list (A, B), Y list (C): a case where B is missing is left out of the
// pair (A, C) listwise and kept pairwise; a user-missing value counts as missing.
TEST(CaseBlock, ListwiseAgainstPairwise) {
  DataFixture f;
  f.write("lw.dat", "A,B,C\n1,2,3\n4,,6\n7,-9,9\n10,11,\n");
  ASSERT_TRUE(f.open("lw.dat"));
  f.st->data.dict.variables[2].missingValue = -9;
  setLists(*f.st, {1, 2}, {3});
  // The cases that enter the pair (A, C).
  const auto entering = [&f] {
    std::vector<int32_t> cases;
    data::forEachValidPair(
        *f.st, 1, 1,
        [&](int32_t number, double, double) {
          cases.push_back(number);
          return true;
        },
        [] {});
    return cases;
  };
  f.st->options.missingPairwise = 0;
  EXPECT_EQ(entering(), (std::vector<int32_t>{1}));
  f.st->options.missingPairwise = 1;
  EXPECT_EQ(entering(), (std::vector<int32_t>{1, 2, 3}));
  data::collectPairs(*f.st, 1, 1);
  const auto& s = f.st->data.store;
  ASSERT_EQ(s.pairCount(), 3);
  EXPECT_EQ(s.at(3).first, 7);
  EXPECT_EQ(s.at(3).second, 9);
  data::collectValues(*f.st, 2);
  EXPECT_EQ(s.pairCount(), 2);
  EXPECT_EQ(s.sysMissingCount, 1);
  EXPECT_EQ(s.userMissingCount, 1);
  EXPECT_EQ(s.at(2).first, 11);
}

TEST(CaseBlock, VarListsFromMarks) {
  DataFixture f;
  f.write("m.dat", "A B C D\n1 2 3 4\n");
  ASSERT_TRUE(f.open("m.dat"));
  auto& vars = f.st->data.dict.variables;
  vars[1].mark = 'y';
  vars[2].mark = 'z';
  vars[4].mark = 'x';
  vars[core::keyboardVar1].mark = 'x';  // not a candidate outside keyboard mode
  data::buildVarLists(*f.st);
  const auto& d = f.st->data;
  EXPECT_EQ(d.xList.count, 2);
  EXPECT_EQ(d.xList.vars[1], 2);
  EXPECT_EQ(d.xList.vars[2], 4);
  EXPECT_EQ(d.yList.count, 2);
  EXPECT_EQ(d.yList.vars[1], 1);
  EXPECT_EQ(d.yList.vars[2], 2);
  f.st->keyboardMode = true;
  vars[core::keyboardVar2].mark = 'z';
  data::buildVarLists(*f.st);
  EXPECT_EQ(d.xList.count, 2);
  EXPECT_EQ(d.xList.vars[1], core::keyboardVar1);
  EXPECT_EQ(d.xList.vars[2], core::keyboardVar2);
  EXPECT_EQ(d.yList.count, 1);
  EXPECT_EQ(d.yList.vars[1], core::keyboardVar2);
  EXPECT_EQ(d.yList.vars[2], 0);  // the entry of the earlier, longer list is gone
}

// Chunk 0 holds entries 1 to 199; entry 200 needs the next chunk, taken only
// while the 2 048-byte reserve stays free.
// Values and pairs alike (a pair's collection adds within the room already
// charged without asking for more).
TEST(ValueStore, TwoHundredthEntryNeedsTheNextChunk) {
  for (const bool pairs : {false, true}) {
    SCOPED_TRACE(pairs ? "pairs" : "values");
    DataFixture f;
    f.write("n.dat", numbersFile(450));
    ASSERT_TRUE(f.open("n.dat"));
    auto& st = *f.st;
    setLists(st, {1}, {1});
    const auto collect = [&] {
      if (pairs) data::collectPairs(st, 1, 1);
      else data::collectValues(st, 1);
    };
    st.memory.used = 0;
    st.memory.budget = data::memoryReserve + 2 * data::storeChunkBytes - 1;
    collect();
    EXPECT_EQ(st.data.store.pairCount(), 199);
    EXPECT_EQ(st.data.store.at(199).first, 199);
    EXPECT_TRUE(st.abortFlag);
    EXPECT_TRUE(st.outOfMemoryFlag);

    st.abortFlag = st.outOfMemoryFlag = false;
    st.memory.budget = 1 << 20;
    collect();
    EXPECT_EQ(st.data.store.pairCount(), 450);
    EXPECT_EQ(st.data.store.at(200).first, 200);
    EXPECT_EQ(st.memory.used, 3 * data::storeChunkBytes);  // entries 200 and 400 took chunks
    EXPECT_FALSE(st.abortFlag);
    data::releaseToMark(st, st.memory.mark);
    EXPECT_EQ(st.memory.used, 0u);
    EXPECT_EQ(st.data.store.pairCount(), 0);
  }
}

// A procedure that collects twice, taking memory in between, gets all of it
// back at its end: the second collection keeps the first one's mark.
TEST(ValueStore, SecondCollectionKeepsTheProcedureMark) {
  DataFixture f;
  f.write("n.dat", numbersFile(250));
  ASSERT_TRUE(f.open("n.dat"));
  auto& st = *f.st;
  const size_t start = st.memory.used;
  data::collectValues(st, 1);
  ASSERT_TRUE(data::chargeMemory(st, 1000));
  data::collectValues(st, 1);
  EXPECT_EQ(st.memory.used, start + 1000 + 2 * data::storeChunkBytes);
  data::releaseToMark(st, st.memory.mark);
  EXPECT_EQ(st.memory.used, start);
  EXPECT_EQ(st.data.store.pairCount(), 0);
}

TEST(ValueStore, KeyboardCollections) {
  DataFixture f;
  auto& st = *f.st;
  st.keyboardMode = true;
  auto& k = st.data.keyboard.rows;
  k[1] = {1, 10};
  k[2] = {2, M};
  k[3] = {M, 30};
  k[4] = {4, 40};
  data::collectValues(st, core::keyboardVar2);
  EXPECT_EQ(st.data.store.pairCount(), 3);
  EXPECT_EQ(st.data.store.sysMissingCount, 1);  // row 2; untyped rows are no cases
  data::collectValues(st, core::keyboardVar1);
  EXPECT_EQ(st.data.store.pairCount(), 3);
  EXPECT_EQ(st.data.store.sysMissingCount, 1);  // row 3
  EXPECT_EQ(st.data.store.printDecimalsX, 4);
  setLists(st, {core::keyboardVar1}, {core::keyboardVar2});
  data::collectPairs(st, 1, 1);
  ASSERT_EQ(st.data.store.pairCount(), 2);
  EXPECT_EQ(st.data.store.at(2).first, 4);
  EXPECT_EQ(st.data.store.at(2).second, 40);
  EXPECT_EQ(st.data.store.sysMissingCount, 2);  // rows with both missing count nothing
}

TEST(ValueStore, PairsThatAreNotNumeric) {
  DataFixture f;
  f.write("s.dat", "A B\n1 2\n3 4\n");
  ASSERT_TRUE(f.open("s.dat"));
  auto& st = *f.st;
  setLists(st, {1}, {2});
  st.data.dict.variables[1].type = core::TypeString;
  data::collectPairs(st, 1, 1);
  EXPECT_EQ(st.data.store.pairCount(), 0);
  st.stringVariablesAllowed = true;
  data::collectPairs(st, 1, 1);
  EXPECT_EQ(st.data.store.pairCount(), 2);
  st.data.dict.variables[2].type = core::TypeMemo;
  data::collectPairs(st, 1, 1);
  EXPECT_EQ(st.data.store.pairCount(), 0);
}

// Escape while cases are read ends the loop after the current block with the
// values gathered so far.
TEST(ValueStore, EscapeEndsTheCollection) {
  DataFixture f("<Interrupt>");
  f.write("n.dat", numbersFile(100));
  ASSERT_TRUE(f.open("n.dat"));
  data::collectValues(*f.st, 1);
  EXPECT_TRUE(f.st->abortFlag);
  EXPECT_FALSE(f.st->outOfMemoryFlag);
  EXPECT_EQ(f.st->data.store.pairCount(), 8);
}

// ORDINEX.TMP cut short behind the program's back: one read error, and the
// case loop ends instead of waiting for cases that never come.
TEST(CaseBlock, TruncatedSystemFileEndsTheLoop) {
  DataFixture f("<Snap><Enter>");
  f.write("n.dat", numbersFile(20));
  ASSERT_TRUE(f.open("n.dat"));
  std::filesystem::resize_file(f.dir + "ORDINEX.TMP", 11 * 8 + 3);
  auto cases = f.cases();
  EXPECT_EQ(cases.size(), 11u);
  EXPECT_TRUE(f.st->abortFlag);
  EXPECT_NE(f.screens().find("Disk read error"), std::string::npos);
}

// Records are read ahead in whole blocks: a width whose records do not fill
// the read buffer evenly (three values, 24 bytes) still gives every case in
// order, blocks of eight, a rewind in the middle starts again at case 1, and
// a file cut beyond the first read-ahead ends the loop at its last whole case.
TEST(CaseBlock, ReadAheadKeepsCasesInOrder) {
  const int n = 3000;  // more than two read-aheads of 1360 records
  std::string text = "A,B,C\n";
  for (int i = 1; i <= n; ++i)
    text += std::to_string(i) + ",-" + std::to_string(i) + "," + std::to_string(i) + ".25\n";
  {
    DataFixture f;
    f.write("w.dat", text);
    ASSERT_TRUE(f.open("w.dat"));
    auto& b = f.st->data.block;
    data::rewindCases(*f.st);
    for (int k = 0; k < 200; ++k) data::readCaseBlock(*f.st);
    EXPECT_EQ(b.casesRead, 1600);
    EXPECT_EQ(b.slot(8, 1), 1600.0);
    auto all = f.cases();  // rewinds
    ASSERT_EQ(all.size(), size_t(n));
    for (int i = 1; i <= n; ++i)
      ASSERT_EQ(all[size_t(i - 1)], (std::vector<double>{double(i), -double(i), i + 0.25})) << i;
  }
  DataFixture f("<Snap><Enter>");
  f.write("w.dat", text);
  ASSERT_TRUE(f.open("w.dat"));
  std::filesystem::resize_file(f.dir + "ORDINEX.TMP", 1500 * 24 + 5);
  auto cut = f.cases();
  ASSERT_EQ(cut.size(), 1500u);
  EXPECT_EQ(cut.back(), (std::vector<double>{1500, -1500, 1500.25}));
  EXPECT_TRUE(f.st->abortFlag);
}

// The rows of a system file read in place: what the copying read gives, block
// by block (the cases read, the rows filled, every value, the indicator), over
// read-aheads that the records do not fill evenly; a file cut short ends the
// walk at its last whole case with the one read error; and a source whose
// values may lie out of range is read into the block with the range rule.
TEST(CaseBlock, RowsInPlaceAreTheRowsOfTheBlock) {
  const int n = 3000;
  std::string text = "A,B,C\n";
  for (int i = 1; i <= n; ++i)
    text += std::to_string(i) + ",-" + std::to_string(i) + "," + std::to_string(i) + ".25\n";
  // Every case as read in place, and each block's (cases read, rows filled).
  const auto readInPlace = [](DataFixture& f, std::vector<std::pair<int32_t, int>>& blocks) {
    std::vector<std::vector<double>> out;
    auto& d = f.st->data;
    data::rewindCases(*f.st);
    do {
      const data::BlockRows rows = data::readCaseBlockInPlace(*f.st);
      blocks.emplace_back(d.block.casesRead, d.block.rowsFilled);
      for (int r = 1; r <= d.block.rowsFilled; ++r) {
        out.emplace_back();
        for (int v = 1; v <= d.dict.recordWidth; ++v)
          out.back().push_back(data::valueInRow(rows.first + size_t(r - 1) * rows.stride, size_t(v)));
      }
    } while (d.block.casesRead < d.dict.caseCount && !f.st->abortFlag);
    return out;
  };
  {
    DataFixture f;
    f.write("w.dat", text);
    ASSERT_TRUE(f.open("w.dat"));
    ASSERT_TRUE(f.st->data.dict.valuesInRange);
    std::vector<std::pair<int32_t, int>> blocks;
    const auto inPlace = readInPlace(f, blocks);
    EXPECT_EQ(inPlace, f.cases());
    ASSERT_EQ(blocks.size(), size_t((n + 7) / 8));
    EXPECT_EQ(blocks.back(), std::make_pair(int32_t(n), n % 8 == 0 ? 8 : n % 8));
    EXPECT_EQ(screen::rowText(f.st->screen, 1).substr(72, 8), "    3000");
  }
  {
    DataFixture f("<Snap><Enter>");
    f.write("w.dat", text);
    ASSERT_TRUE(f.open("w.dat"));
    std::filesystem::resize_file(f.dir + "ORDINEX.TMP", 1500 * 24 + 5);
    std::vector<std::pair<int32_t, int>> blocks;
    const auto cut = readInPlace(f, blocks);
    ASSERT_EQ(cut.size(), 1500u);
    EXPECT_EQ(cut.back(), (std::vector<double>{1500, -1500, 1500.25}));
    EXPECT_TRUE(f.st->abortFlag);
    const std::string screens = f.screens();
    const size_t error = screens.find("Disk read error");
    ASSERT_NE(error, std::string::npos);
    EXPECT_EQ(screens.find("Disk read error", error + 1), std::string::npos);
  }
  DataFixture f;
  f.write("w.dat", text);
  ASSERT_TRUE(f.open("w.dat"));
  auto& d = f.st->data;
  d.dict.valuesInRange = false;
  std::vector<std::pair<int32_t, int>> blocks;
  data::rewindCases(*f.st);
  const data::BlockRows rows = data::readCaseBlockInPlace(*f.st);
  EXPECT_EQ(rows.first, data::rowsOfBlock(d.block).first);
  EXPECT_EQ(d.block.slot(8, 2), -8.0);
  EXPECT_EQ(readInPlace(f, blocks), f.cases());
}

// Value labels as a label area lays them down: an 8-byte value and a label
// with a length byte, entries read while they start before labelsEnd - 1.
TEST(ValueLabels, LoadAndLookUp) {
  DataFixture f;
  std::string area = "HEAD";  // labelBase = 4
  auto entry = [&](double v, const std::string& label) {
    char b[8];
    std::memcpy(b, &v, 8);
    area.append(b, 8);
    area += char(label.size());
    area += label;
  };
  entry(1, "Male");
  entry(2, "Female");
  entry(1, "Other");
  entry(3, std::string(70, 'x'));
  int end = int(area.size()) - 4 + 1;  // position just past the last entry
  entry(9, "beyond");
  f.write("labels.bin", area);
  f.st->data.source = std::fopen((f.dir + "labels.bin").c_str(), "rb");
  f.st->data.labelBase = 4;
  auto& v = f.st->data.dict.variables[1];
  v.labelsStart = 1;
  v.labelsEnd = end + 1;
  auto table = data::loadValueLabels(*f.st, 1);
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(data::valueLabelOf(table, 1), "Male");  // the first of two
  EXPECT_EQ(data::valueLabelOf(table, 2), "Female");
  EXPECT_EQ(data::valueLabelOf(table, 3).size(), 60u);
  EXPECT_EQ(data::valueLabelOf(table, 9), "");
  v.labelsStart = 0;
  EXPECT_TRUE(data::loadValueLabels(*f.st, 1).empty());
}

}  // namespace
