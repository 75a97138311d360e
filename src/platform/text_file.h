// Reading a text file line by line with the means to step back: the byte
// position of the next line, seeking, and moving back over line ends.
// A line ends at LF, CR LF or a lone CR (compact report files end lines with CR).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

struct TextReader {
  std::FILE* file = nullptr;
  std::vector<char> buffer = std::vector<char>(16384);
  long bufferStart = 0;  // file offset of buffer[0]
  size_t length = 0;     // bytes held
  size_t next = 0;       // index of the next byte to read
  long limit = -1;       // reading stops at this offset (-1: the end of the file)
};

// Opens the file for reading; returns 0 or the errno of the failure.
int openText(TextReader& t, const std::string& path);
void closeText(TextReader& t);

// Reads the next line without its end; false when there is none left.
bool readTextLine(TextReader& t, std::string& line);
// The byte position of the next character to be read.
long filePosition(const TextReader& t);
// Positions the reader at a byte offset.
void seekText(TextReader& t, long offset);
// Moves back to the start of the line n lines above the current one (the
// reader is at the start of a line, or at the end of a last line that has no
// end, which then counts as one line); stops at the start of the file.
void backLines(TextReader& t, int n);

}  // namespace platform
