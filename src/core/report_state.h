// Sub-record of ProgramState for report output.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace core {

struct ReportState {
  std::FILE* file = nullptr;  // the report file (or standard output)
  bool fileIsStdout = false;
  // No report file by choice (empty name on a real terminal): writes are dropped.
  bool fileDiscarded = false;
  // The last text for the report file ended in a CR, held back until the next
  // one shows whether it began a CR LF line end.
  bool fileReturnPending = false;
  int printerFd = -1;        // the open printer port, -1 when closed
  std::string printerPath;   // host path of the port last opened
  // Numbers below 1 print without their leading zero ("  .500").
  bool leadingZeroSuppression = true;
  // Attribute of text placed with writeAt; callers set it before they call.
  uint8_t windowTextAttr = 0x1F;
  // When set, replaces the port's status byte (a test stands in for the hardware).
  std::function<uint8_t(int port)> printerStatusHook;
};

}  // namespace core
