// Sub-record of ProgramState for the open data set: dictionary, variable
// lists, case block, value store and keyboard data.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/constants.h"

namespace core {

enum VariableType : uint8_t {
  TypeString = 1,
  TypeLogical = 2,
  TypeDate = 3,
  TypeNumber = 5,
  TypeMemo = 10
};

inline bool isNumericType(uint8_t t) { return t == TypeLogical || t == TypeNumber; }

struct VariableInfo {
  uint8_t decimals = 0;
  uint8_t width = 0;
  uint8_t type = 0;  // 0 while a reader has not determined it
  std::string name;  // at most 10 characters
  double missingValue = 0.0;
  int32_t labelsStart = 0;  // 0: no value labels
  int32_t labelsEnd = 0;    // dBASE: fieldOffset
  char mark = ' ';          // ' ', 'x', 'y' or 'z'
};

enum class SourceFormat : uint8_t {
  SystemRows = 0,
  CompressedSpss = 1,
  DbaseRecords = 2,
  LotusCells = 3
};

inline constexpr int maxVariables = 500;
inline constexpr int keyboardVar1 = 501, keyboardVar2 = 502;
inline constexpr int keyboardRows = 200;
inline constexpr int blockRows = 8;
inline constexpr int maxLabelLength = 60;
inline constexpr int maxValueLabels = 250;
inline constexpr size_t readBufferSize = 32768;

struct Dictionary {
  std::array<VariableInfo, 503> variables;  // 1..502 (501, 502: the keyboard variables)
  std::array<std::string, 501> labels;      // variable labels 1..500
  uint16_t recordWidth = 0;                 // value slots per case, at most 500
  int16_t variableCount = 0;                // variables listed to the user
  int32_t caseCount = 0;                    // counted in 32 bits here
  SourceFormat sourceFormat = SourceFormat::SystemRows;
  // The system rows were written by a translation that held every number to
  // the data range already: the case reader need not look again.
  bool valuesInRange = false;
  int32_t dataStart = 0;
  uint16_t recordLength = 0;                // dBASE only
  uint8_t languageByte = 0;                 // dBASE: the code page of names and texts
  double sourceMissing = systemMissing;     // the file's own system-missing value (SPSS/PC+)
  std::array<int16_t, 501> browseOrder{};   // browser position 1..500 -> variable
};

struct VarList {
  int16_t count = 0;
  std::array<int16_t, 501> vars{};  // 1..count
};

// Eight cases of the source, slot v of row r holding variable v. Slots of a
// string or date variable hold 8 characters in the double's bytes.
struct CaseBlock {
  static constexpr int rowStride = 501;  // slot 0 of each row is unused
  std::vector<double> rows = std::vector<double>(size_t(blockRows) * rowStride);
  uint16_t rowsFilled = 0;
  int32_t casesRead = 0;
  int32_t deletedSkipped = 0;
  int32_t blocksRead = 0;  // since the rewind
  int32_t recoded = 0;     // values beyond the data range made missing, since the rewind
  bool sourceEnded = false;  // the source held fewer cases than the dictionary counts
  // System rows are read ahead into the read buffer: the cases it holds.
  int32_t aheadFirstCase = 0, aheadCases = 0;
  double& slot(int row, int v) { return rows[size_t(row - 1) * rowStride + size_t(v)]; }
  double slot(int row, int v) const { return rows[size_t(row - 1) * rowStride + size_t(v)]; }
};

struct ValueEntry {
  double first;
  double second;
};

// The pairs a collection takes by their X value, a group code: every one, two
// codes, or a range of codes.
struct GroupKeep {
  enum Kind : uint8_t { Every, TwoCodes, Range };
  Kind kind = Every;
  double a = 0, b = 0;
  bool keeps(double x) const {
    switch (kind) {
      case TwoCodes: return x == a || x == b;
      case Range: return !(x < a || x > b);
      default: return true;
    }
  }
};

// The gathered values of one procedure run, entries numbered from 1. Its memory
// is charged to the budget in chunks of 200 entries (see data/value_store.h).
struct ValueStore {
  std::vector<ValueEntry> entries;  // entries[n - 1] is entry n
  uint8_t sortedBy = 0;  // column the entries are in ascending order of (1 or 2), 0 for none
  int32_t sysMissingCount = 0;  // cases left out, counted in 32 bits like the cases
  int32_t userMissingCount = 0;
  uint8_t printDecimalsX = 0, printDecimalsY = 0;  // decimals of the analysed variables
  bool inUse = false;       // collected during the procedure under way, not yet released
  size_t heapMark = 0;      // budget use when the collection began
  size_t chargedBytes = 0;  // chunks charged to the budget
  // A collection beyond the budget: runColumn (1 or 2, 0 for none) is the
  // column the entries are sorted by into run files beside ORDINEX.TMP; the
  // runs then hold every entry and `entries` is empty.
  uint8_t runColumn = 0;
  GroupKeep keep;  // the pairs the pair runner's collection takes, for its command
  bool runDifferences = false;  // runs hold (x - y, |x - y|) in place of (x, y)
  bool runUnsorted = false;     // one run file: every entry in the order collected
  std::vector<std::string> runFiles;
  int64_t runEntries = 0;   // entries in the run files
  std::string runError;     // why a run could not be written or read back
  int32_t runLimit = 0;     // entries a run holds at most, where the budget allows more (0: no limit)
  int32_t pairCount() const { return int32_t(entries.size()); }
  bool onDisk() const { return !runFiles.empty(); }
  ValueEntry& at(int32_t n) { return entries[size_t(n - 1)]; }
  const ValueEntry& at(int32_t n) const { return entries[size_t(n - 1)]; }
};

struct KeyboardData {
  std::array<std::array<double, 2>, 201> rows;  // 1..200: KEYBRD1, KEYBRD2
  KeyboardData() {
    for (auto& r : rows) r = {systemMissing, systemMissing};
  }
};

struct ValueLabel {
  double value;
  std::string label;
};
using ValueLabelTable = std::vector<ValueLabel>;  // at most 250

// The cells of a worksheet that form the data set, counted from 1: the first
// row names the variables, every further row is a case.
struct LotusRange {
  int32_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
  bool rowOrder = true;  // the cells of the range come row after row in the file
};

struct DataState {
  Dictionary dict;
  VarList xList, yList;
  CaseBlock block;
  ValueStore store;
  KeyboardData keyboard;
  int keyboardCompleteRows = 0;  // rows with both values, counted when the entry screen closes
  bool keyboardUnsaved = false;  // typed values or names changed since they were last saved
  std::FILE* source = nullptr;  // the open data file being read
  // The stream buffer of `source`, freed after it is closed: the C library
  // would otherwise read the file 4 KiB a call whatever size it is asked for.
  std::unique_ptr<char[]> sourceStreamBuffer;
  std::string sourcePath;
  int64_t sourceSize = 0;       // bytes
  std::vector<char> readBuffer = std::vector<char>(readBufferSize);
  int32_t bufferPosition = 0;
  int32_t bufferFilePosition = 0;
  int32_t bufferFilled = 0;  // bytes of the read buffer that came from the file
  int64_t labelBase = 0;  // file offset of the value-label area (SPSS/PC+ and translated sources)
  bool lotusEnd = false;
  LotusRange lotusRange;
};

}  // namespace core
