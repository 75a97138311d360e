// Names and texts of the binary data files as program text: the files carry
// bytes of some character set, the program holds code page 437.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace data {

// The character set a dBASE table's language byte (header offset 29) names,
// as the host's converter calls it; nullptr for 0 and unknown bytes.
const char* dbaseCodePage(uint8_t languageByte);

// Text of a file as program text: as UTF-8 when it is valid UTF-8 (writers of
// today store UTF-8 whatever the language byte says), else in `codePage` when
// one is named and converts, else byte for byte. Then the host-text rules
// apply (platform::fromHostText).
std::string sourceText(std::string_view bytes, const char* codePage);

}  // namespace data
