// Sub-record of ProgramState for the open data set: dictionary, variable
// lists, case block, value store and keyboard data.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/constants.h"

namespace core {

enum VariableType : uint8_t { TypeString = 1, TypeLogical = 2, TypeDate = 3, TypeNumber = 5, TypeMemo = 10 };

inline bool isNumericType(uint8_t t) { return t == TypeLogical || t == TypeNumber; }

struct VariableInfo {
  uint8_t decimals = 0;
  uint8_t width = 0;
  uint8_t type = 0;
  std::string name;  // at most 10 characters
  double missingValue = 0.0;
  int32_t labelsStart = 0;
  int32_t labelsEnd = 0;  // dBASE: fieldOffset
  char mark = ' ';
};

enum class SourceFormat : uint8_t { SystemRows = 0, CompressedSpss = 1, DbaseRecords = 2, LotusCells = 3 };

inline constexpr int maxVariables = 500;
inline constexpr int keyboardVar1 = 501, keyboardVar2 = 502;

struct Dictionary {
  std::array<VariableInfo, 503> variables;  // 1..502
  std::array<std::string, 501> labels;      // 1..500
  uint16_t recordWidth = 0;
  int16_t variableCount = 0;
  int32_t caseCount = 0;  // counted in 32 bits here
  SourceFormat sourceFormat = SourceFormat::SystemRows;
  int32_t dataStart = 0;
  uint16_t recordLength = 0;
  std::array<int16_t, 501> browseOrder{};  // 1..500
};

struct VarList {
  int16_t count = 0;
  std::array<int16_t, 501> vars{};  // 1..count
};

// Slots of a string or date variable hold 8 characters in the double's bytes.
struct CaseBlock {
  std::vector<double> rows = std::vector<double>(8 * 501);  // row r (1..8), slot v (1..500)
  uint16_t rowsFilled = 0;
  int32_t casesRead = 0;
  int16_t deletedSkipped = 0;
  uint16_t slotsInUse = 0;  // slots cleared before each block
  double& slot(int row, int v) { return rows[size_t(row - 1) * 501 + size_t(v)]; }
  double slot(int row, int v) const { return rows[size_t(row - 1) * 501 + size_t(v)]; }
};

struct ValueEntry {
  double first;
  double second;
};

// The gathered values of one procedure run, entries numbered from 1.
struct ValueStore {
  std::vector<ValueEntry> entries;  // entries[n - 1] is entry n
  bool sorted = false;
  uint16_t sysMissingCount = 0;
  uint16_t userMissingCount = 0;
  uint8_t printDecimalsX = 0, printDecimalsY = 0;
  int32_t pairCount() const { return int32_t(entries.size()); }
  ValueEntry& at(int32_t n) { return entries[size_t(n - 1)]; }
};

struct KeyboardData {
  std::array<std::array<double, 2>, 201> rows;  // 1..200
  KeyboardData() {
    for (auto& r : rows) r = {systemMissing, systemMissing};
  }
};

struct ValueLabel {
  double value;
  std::string label;
};
using ValueLabelTable = std::vector<ValueLabel>;  // at most 250

struct DataState {
  Dictionary dict;
  VarList xList, yList;
  CaseBlock block;
  ValueStore store;
  KeyboardData keyboard;
  std::FILE* source = nullptr;  // the open data file being read
  std::string sourcePath;
  std::vector<char> readBuffer = std::vector<char>(32768);
  int32_t bufferPosition = 0;
  int32_t bufferFilePosition = 0;
  bool lotusEnd = false;
};

}  // namespace core
