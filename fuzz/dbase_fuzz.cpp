// libFuzzer target: any bytes as a dBASE table.
#include "fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzing::openAndRead(bytes, size, ".dbf");
  return 0;
}
