// The quick conversion of a case line of a text data file. Most case lines
// are plain numbers between separators; they are converted straight from the
// read buffer, field by field, with the same rules as splitTextLine followed
// by parseNumber. Anything less plain is left to those two.
#pragma once
#include <cstddef>
#include <cstdint>

namespace data {

// Converts fields 1..width of the line that starts at p and ends, with LF or
// CR LF, before `end` into values[1..width] (the system-missing value for an
// illegal field, one that is no number or lies beyond the 6-byte real range,
// counted in `illegal`) and decimals[1..width] (characters after the first
// "."); `next` is then the start of the following line. Returns false,
// counting nothing, for a line this conversion does not take: one without its
// end before `end`, an empty line, a comment, leading spaces, a double quote
// or a lone CR among the converted fields, or a field of more than 255
// characters.
bool convertPlainLine(const char* p, const char* end, int width, double* values, int* decimals,
                      int64_t& illegal, const char*& next);

// Converts plain lines from p, as convertPlainLine does, while they come and
// at most `rows` of them: line k into values[k * width + 1 .. (k + 1) * width],
// each column's largest decimals (at most 255) kept in largestDecimals[1..width].
// Returns the lines converted, with p after the last of them; it stops before
// a line convertPlainLine does not take.
size_t convertPlainLines(const char*& p, const char* end, int width, double* values,
                         size_t rows, int* largestDecimals, int64_t& illegal);

}  // namespace data
