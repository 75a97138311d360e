// libFuzzer target: any bytes as one of the files read through ReadStat. The
// first byte picks the extension, and so the parser; the rest is the file.
#include "fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const char* const extensions[] = {".sav", ".zsav", ".por", ".dta", ".sas7bdat", ".xpt"};
  if (size == 0) return 0;
  fuzzing::openAndRead(bytes + 1, size - 1, extensions[bytes[0] % 6]);
  return 0;
}
