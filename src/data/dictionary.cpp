/*
 * Resets and fills the dictionary of the open data set. setUpDataSet prepares the start-up state,
 * including the two keyboard variables. newDictionary empties the dictionary and the case block
 * and releases the data set's memory back to its heap mark. setVariableLabel charges label memory
 * after that mark, and buildVarLists derives the X and Y lists from the variables' marks.
 */
#include "data/dictionary.h"

#include <algorithm>

#include "data/memory.h"

namespace data {

namespace {

// Each keyboard variable is numeric, 8 wide with 4 decimals, and has no missing value of its own
// besides system-missing.
void setUpKeyboardVariable(core::VariableInfo& v, const char* name) {
  v = core::VariableInfo{};
  v.decimals = 4;
  v.width = 8;
  v.type = core::TypeNumber;
  v.name = name;
  v.missingValue = core::systemMissing;
}

}  // namespace

void setUpDataSet(core::ProgramState& st) {
  auto& d = st.data;
  std::fill(d.block.rows.begin(), d.block.rows.end(), 0.0);
  std::fill(d.readBuffer.begin(), d.readBuffer.end(), char(0));
  // Set false before newDictionary, so that call takes a fresh heap mark without releasing to an
  // earlier one.
  st.dataSetOpen = false;
  newDictionary(st);
  setUpKeyboardVariable(d.dict.variables[core::keyboardVar1], "KEYBRD1");
  setUpKeyboardVariable(d.dict.variables[core::keyboardVar2], "KEYBRD2");
  d.keyboard = core::KeyboardData{};
}

void newDictionary(core::ProgramState& st) {
  auto& d = st.data;
  // Memory is released only when a data set was open. A new mark is then taken, so later charges
  // are freed by the next call.
  if (st.dataSetOpen) releaseToMark(st, st.memory.dataSetMark);
  st.memory.dataSetMark = takeHeapMark(st);
  d.xList.count = 0;
  d.yList.count = 0;
  for (int v = 1; v <= core::maxVariables; ++v) {
    d.dict.variables[v] = core::VariableInfo{};
    d.dict.labels[v].clear();
  }
  d.dict.browseOrder.fill(0);
  d.dict.recordWidth = 0;
  d.dict.variableCount = 0;
  d.dict.caseCount = 0;
  d.dict.dataStart = 0;
  d.dict.recordLength = 0;
  d.dict.languageByte = 0;
  d.dict.sourceMissing = core::systemMissing;
  d.dict.sourceFormat = core::SourceFormat::SystemRows;
  d.dict.valuesInRange = false;
  d.labelBase = 0;
  // Slots beyond a narrower record must read as 0.0, and only the slots in use
  // are cleared per block.
  std::fill(d.block.rows.begin(), d.block.rows.end(), 0.0);
  d.block.rowsFilled = 0;
  d.block.casesRead = 0;
  d.block.deletedSkipped = 0;
  d.block.aheadCases = 0;
  st.dataSetOpen = false;
}

void closeDataSource(core::ProgramState& st) {
  // With no open source, only the path, the buffer and the size are cleared.
  if (st.data.source) std::fclose(st.data.source);
  st.data.source = nullptr;
  st.data.sourceStreamBuffer.reset();
  st.data.sourcePath.clear();
  st.data.sourceSize = 0;
}

bool setVariableLabel(core::ProgramState& st, int v, const std::string& text) {
  // The label is cut to maxLabelLength before charging, so only the kept bytes count against
  // memory.
  std::string label = text.substr(0, core::maxLabelLength);
  if (!chargeMemory(st, label.size())) return false;
  st.data.dict.labels[v] = std::move(label);
  return true;
}

void buildVarLists(core::ProgramState& st) {
  auto& d = st.data;
  // Entries beyond a list's count are cleared, so a check of entry 1 of an
  // empty list never judges a variable that is no longer chosen.
  d.xList = core::VarList{};
  d.yList = core::VarList{};
  auto take = [&](int v) {
    char m = d.dict.variables[v].mark;
    // A 'z' mark puts the variable in both lists.
    if (m == 'x' || m == 'z') d.xList.vars[++d.xList.count] = int16_t(v);
    if (m == 'y' || m == 'z') d.yList.vars[++d.yList.count] = int16_t(v);
  };
  // In keyboard mode only the two keyboard variables can enter the lists, whatever marks the data
  // set's variables carry.
  if (st.keyboardMode) {
    take(core::keyboardVar1);
    take(core::keyboardVar2);
  } else {
    for (int v = 1; v <= d.dict.recordWidth; ++v) take(v);
  }
}

}  // namespace data
