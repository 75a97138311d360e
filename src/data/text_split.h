// Splitting the lines of a text data file into fields.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace data {

inline constexpr int maxTextFields = 35;
inline constexpr int maxFieldLength = 255;

// What a byte does to the splitting; the classes up to Dot are characters of
// a field.
enum TextCharClass : uint8_t { Plain, Lower, Dot, Separator, Space, Quote, LineFeed, Return };

namespace text_detail {
constexpr std::array<uint8_t, 256> charClasses() {
  std::array<uint8_t, 256> t{};
  for (int c = 'a'; c <= 'z'; ++c) t[c] = Lower;
  t['.'] = Dot;
  t[','] = t['\t'] = Separator;
  t[' '] = Space;
  t['"'] = Quote;
  t['\n'] = LineFeed;
  t['\r'] = Return;
  return t;
}
inline constexpr std::array<uint8_t, 256> classOf = charClasses();
}  // namespace text_detail

inline uint8_t textCharClass(char c) {
  return text_detail::classOf[static_cast<unsigned char>(c)];
}

// Bytes a text source reads at a time.
inline constexpr size_t textBufferBytes = size_t(1) << 16;

// A text file read through a buffer; a line ends at LF or CR LF, the text at
// the end of the file or at a Ctrl-Z; a UTF-8 byte-order mark is skipped.
struct TextSource {
  std::FILE* file = nullptr;
  std::vector<char> buffer;  // sized by startTextSource
  // Text lent to a source without a file (a slab of the translation), read
  // instead of the buffer.
  const char* lent = nullptr;
  const char* text() const { return lent ? lent : buffer.data(); }
  size_t pos = 0, end = 0;
  bool endOfFile = false;
  bool atStart = true;  // nothing read yet
  int error = 0;        // host error number of a failed read
  // A file of decimal commas whose fields are separated by semicolons: read
  // with every ";" as "," and every "," as ".".
  bool semicolonFields = false;
};

// Turns the text of a decimal-comma file into that of a comma file: every
// "," becomes "." and every ";" becomes ",".
void readSemicolonsAsCommas(char* text, size_t size);

// The fields of one line, upper-cased, numbered 1..count.
struct TextFields {
  std::array<std::array<char, maxFieldLength>, maxTextFields + 1> text;
  std::array<uint16_t, maxTextFields + 1> length{};  // beyond 255: the field was cut
  std::array<uint16_t, maxTextFields + 1> dot{};     // column of the first ".", 0: none
  int count = 0;
  bool dataLine = false;  // false for a comment line (empty or starting with "*")
  std::string_view field(int i) const {
    return {text[i].data(), length[i] > maxFieldLength ? size_t(maxFieldLength) : length[i]};
  }
  bool fieldCut(int i) const { return length[i] > maxFieldLength; }
  // Characters after the first ".", 0 when there is none.
  int decimals(int i) const { return dot[i] == 0 ? 0 : length[i] - dot[i]; }
};

// Reads the file from its current position.
void startTextSource(TextSource& src, std::FILE* file);

// Reads one line and splits it. Commas and tabs separate fields one each; a
// run of spaces is one separator (leading spaces of the line none); double
// quotes are dropped; at most 35 fields are taken. False when no line was
// left (end of file, or a read error recorded in src.error).
bool splitTextLine(TextSource& src, TextFields& out);

}  // namespace data
