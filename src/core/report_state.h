// Sub-record of ProgramState for report output.
#pragma once
#include <cstdio>
#include <string>

namespace core {

struct ReportState {
  std::FILE* file = nullptr;  // the report file (or standard output)
  bool fileIsStdout = false;
  std::FILE* printer = nullptr;
};

}  // namespace core
