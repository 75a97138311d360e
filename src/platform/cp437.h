// The program's one character model. Text inside the program is code page 437,
// the console's character set, one byte a character. The host speaks UTF-8:
// file and directory names, text data files, typed paths and the report file
// are converted where they cross, and the terminal draws each byte as its
// Unicode character.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character the console shows for a byte (control bytes included,
// as their glyphs), and back: 0 when the console has no such character.
char32_t cp437ToUnicode(uint8_t c);
uint8_t unicodeToCp437(char32_t u);

// What decodeUtf8 returns for a byte that does not begin a well-formed UTF-8
// sequence (stray continuation byte, overlong form, surrogate, cut-off sequence).
inline constexpr char32_t invalidUtf8 = 0xFFFFFFFF;

// Decodes the UTF-8 sequence at text[i] and advances i past it; an ill-formed
// sequence gives invalidUtf8 and advances i by one byte only.
char32_t decodeUtf8(std::string_view text, size_t& i);
// UTF-8 encoding of one code point appended to out.
void appendUtf8(std::string& out, char32_t u);

// Whether the whole text is well-formed UTF-8.
bool isUtf8(std::string_view text);

// Host text (UTF-8) as program text: ASCII stays, every other character becomes
// its code page byte, or "?" where the code page lacks it (the glyphs that
// stand for control bytes are not taken back: they would turn a name into
// control codes). A text that is not valid UTF-8 is taken byte for byte, so
// text written in the code page itself comes through unchanged.
std::string fromHostText(std::string_view utf8);
// A host file or directory name as program text: fromHostText, with control
// bytes (a name may hold a tab, even a line feed) shown as "?".
std::string fromHostName(std::string_view name);
// Program text as host text: ASCII (control bytes too) stays, the bytes 128 to
// 255 become their Unicode characters. fromHostText(toHostText(t)) == t.
std::string toHostText(std::string_view cp437);

}  // namespace platform
