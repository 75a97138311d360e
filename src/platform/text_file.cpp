/*
 * Keeps the reader's position as bufferStart plus next, so seeking only empties the buffer and
 * fill reloads it from that offset when a byte is needed. readTextLine ends a line at LF, CR LF or
 * a lone CR; backLines walks backward through a block buffer of its own, then seeks to the line
 * start it found. A limit of 0 or more caps every read below the file's real end.
 */
#include "platform/text_file.h"

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

long endOf(TextReader& t) {
  // With no limit, the file size is found by seeking to the end, and the old position is then
  // restored.
  if (t.limit >= 0) return t.limit;
  long here = std::ftell(t.file);
  std::fseek(t.file, 0, SEEK_END);
  long end = std::ftell(t.file);
  std::fseek(t.file, here, SEEK_SET);
  return end;
}

// Makes the byte at the current position available; false at the end.
bool fill(TextReader& t) {
  if (t.next < t.length) return true;
  long pos = filePosition(t);
  if (!t.file || (t.limit >= 0 && pos >= t.limit)) return false;
  std::fseek(t.file, pos, SEEK_SET);
  size_t want = t.buffer.size();
  // With limit 100 and pos 90, at most 10 bytes are read.
  if (t.limit >= 0) want = std::min(want, size_t(t.limit - pos));
  t.bufferStart = pos;
  t.next = 0;
  t.length = std::fread(t.buffer.data(), 1, want, t.file);
  return t.length > 0;
}

}  // namespace

int openText(TextReader& t, const std::string& path) {
  closeText(t);
  errno = 0;
  t.file = std::fopen(path.c_str(), "rb");
  if (!t.file) return errno ? errno : ENOENT;
  t.bufferStart = 0;
  t.length = t.next = 0;
  return 0;
}

void closeText(TextReader& t) {
  if (t.file) std::fclose(t.file);
  t.file = nullptr;
  t.length = t.next = 0;
  t.bufferStart = 0;
}

long filePosition(const TextReader& t) { return t.bufferStart + long(t.next); }

void seekText(TextReader& t, long offset) {
  t.bufferStart = std::max(0L, offset);
  t.length = t.next = 0;
}

bool readTextLine(TextReader& t, std::string& line) {
  line.clear();
  // This first fill tells "no line left" from an empty line: after the only line of "a\n" it
  // returns false.
  if (!fill(t)) return false;
  while (fill(t)) {
    char c = t.buffer[t.next++];
    if (c == '\n') return true;
    if (c == '\r') {
      // fill reloads when CR ends the buffer, so the LF of a CR LF split across blocks is still
      // consumed.
      if (fill(t) && t.buffer[t.next] == '\n') ++t.next;
      return true;
    }
    line += c;
  }
  return true;  // the last line had no end
}

void backLines(TextReader& t, int n) {
  if (!t.file || n < 0) return;
  // A position past the end starts the walk at the end.
  long pos = std::min(filePosition(t), endOf(t));
  std::vector<char> block(t.buffer.size());
  long blockStart = pos, blockEnd = pos;
  auto byteAt = [&](long p) -> int {
    if (p < 0) return -1;
    // A miss reloads the block ending at p, so walking backwards reads each block once.
    if (p < blockStart || p >= blockEnd) {
      blockEnd = p + 1;
      blockStart = std::max(0L, blockEnd - long(block.size()));
      std::fseek(t.file, blockStart, SEEK_SET);
      size_t got = std::fread(block.data(), 1, size_t(blockEnd - blockStart), t.file);
      if (got != size_t(blockEnd - blockStart)) return -1;
    }
    return static_cast<unsigned char>(block[size_t(p - blockStart)]);
  };
  int ends = 0;
  // Inside a last line that has no end: that line counts as the one passed.
  if (n > 0 && pos > 0 && byteAt(pos - 1) != '\n' && byteAt(pos - 1) != '\r') ends = 1;
  while (pos > 0) {
    int c = byteAt(pos - 1);
    if (c < 0) break;
    if (c == '\n' || c == '\r') {
      // With n = 0 the first line end met stops the walk at the start of the current line.
      if (ends == n) break;  // pos is the start of the line wanted
      ++ends;
      // CR LF steps back two bytes, so it counts as one line end.
      pos -= (c == '\n' && byteAt(pos - 2) == '\r') ? 2 : 1;
    } else {
      --pos;
    }
  }
  seekText(t, pos);
}

}  // namespace platform
