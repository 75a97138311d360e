// The one record of the running program, made of sub-records by module.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "core/constants.h"
#include "core/data_state.h"
#include "core/memory_state.h"
#include "core/option_set.h"
#include "core/report_state.h"
#include "core/run_state.h"
#include "core/screen_state.h"
#include "core/ui_state.h"

namespace core {

// Hook called by the menu bar (extended keys as scan code + 128) and the dialogs
// (raw scan codes of F1 to F3) for every key: key, current menu, current item.
using HotKeyHook = std::function<void(int key, int menu, int item)>;

struct ProgramState {
  OptionSet options{};
  ScreenState screen;
  ReportState report;
  DataState data;
  UiState ui;
  RunState run;
  MemoryState memory;

  uint8_t currentMenu = 1;
  uint8_t currentItem = 0;
  CommandCode commandCode = 0;
  int reportCursorX = 1, reportCursorY = 1;
  bool dataSetOpen = false;
  bool keyboardMode = false;
  bool dialogCancelled = false;
  bool abortFlag = false;
  bool outOfMemoryFlag = false;
  bool stringVariablesAllowed = false;
  uint8_t lastErrorKey = 0;
  std::string openFileName;
  std::string programDirectory;  // ends with "/"
  std::string helpDirectory;     // where ORDINEX.HLP is; empty: the program directory
  bool compressedReportFile = false;
  bool extendedLines = false;  // "/E"
  bool monochromeSwitch = false;  // "/M"
  bool headless = false;  // running from a key script
  int ioResult = 0;  // result of the last checked file or printer operation
  std::FILE* optionFile = nullptr;
  HotKeyHook hotKeyHook;
  HotKeyHook dialogHotKeyHook;
};

}  // namespace core
