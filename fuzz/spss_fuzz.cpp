// libFuzzer target: any bytes as an SPSS/PC+ system file (recognised by its
// contents, whatever the name).
#include "fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzing::openAndRead(bytes, size, ".sys");
  return 0;
}
