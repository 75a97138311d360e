// libFuzzer target: any bytes as a Lotus worksheet; the last byte chooses
// the range text: the whole sheet, A1..C11 or the named range SCORES.
#include "fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const char* texts[] = {"ALL", "A1..C11", "SCORES"};
  const char* text = texts[size > 0 ? bytes[size - 1] % 3 : 0];
  fuzzing::openAndRead(bytes, size, ".wk1", [text](core::ProgramState&, std::string& t) {
    if (t == text) return false;  // asked again: the range was not usable
    t = text;
    return true;
  });
  return 0;
}
