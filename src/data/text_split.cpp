#include "data/text_split.h"

#include <cerrno>
#include <cstring>

namespace data {

void readSemicolonsAsCommas(char* text, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (text[i] == ',') text[i] = '.';
    else if (text[i] == ';') text[i] = ',';
  }
}

namespace {

// The text ends at the end of the file or at an end-of-file mark (Ctrl-Z),
// which editors of other systems leave behind; a UTF-8 byte-order mark at the
// start of the file is no text either.
bool refill(TextSource& src) {
  if (src.endOfFile || src.error) return false;
  src.pos = 0;
  src.end = std::fread(src.buffer.data(), 1, src.buffer.size(), src.file);
  if (const void* z = std::memchr(src.buffer.data(), 0x1A, src.end)) {
    src.end = size_t(static_cast<const char*>(z) - src.buffer.data());
    src.endOfFile = true;
  }
  if (src.semicolonFields) readSemicolonsAsCommas(src.buffer.data(), src.end);
  if (src.atStart) {
    src.atStart = false;
    if (src.end >= 3 && std::memcmp(src.buffer.data(), "\xEF\xBB\xBF", 3) == 0) src.pos = 3;
  }
  if (src.pos == src.end) {
    if (std::ferror(src.file)) src.error = errno ? errno : EIO;
    src.endOfFile = true;
    return false;
  }
  return true;
}

// The splitting state of one line, carried across buffer refills.
struct Splitter {
  TextFields& out;
  int counter = 1;
  bool started = false;        // a character of the line has been seen
  bool splitting = true;       // false for a comment line and once 35 fields are passed
  bool skippingSpaces = false;
  bool pendingReturn = false;  // a CR ended the buffer; dropped if LF follows

  void append(char c) {
    uint16_t& len = out.length[counter];
    if (len < maxFieldLength) out.text[counter][len] = c;
    if (len <= maxFieldLength) ++len;
  }

  // One character of the line (not its end).
  void take(char c) {
    if (!started) {
      started = true;
      out.dataLine = c != '*';
      splitting = out.dataLine;
      if (c == ' ') {  // leading spaces of the line separate nothing
        skippingSpaces = true;
        return;
      }
    }
    if (!splitting) return;
    uint8_t k = textCharClass(c);
    if (skippingSpaces) {
      if (k == Space) return;
      skippingSpaces = false;
    }
    switch (k) {
      case Separator:
        splitting = ++counter <= maxTextFields;
        break;
      case Space:
        splitting = ++counter <= maxTextFields;
        skippingSpaces = true;
        break;
      case Quote: break;
      case Dot:
        if (out.dot[counter] == 0) out.dot[counter] = uint16_t(out.length[counter] + 1);
        append(c);
        break;
      case Lower: append(char(c - 'a' + 'A')); break;
      default: append(c);
    }
  }
};

}  // namespace

void startTextSource(TextSource& src, std::FILE* file) {
  if (src.buffer.size() < textBufferBytes) src.buffer.resize(textBufferBytes);
  src.file = file;
  src.pos = src.end = 0;
  src.endOfFile = false;
  src.atStart = true;
  src.error = 0;
}

bool splitTextLine(TextSource& src, TextFields& out) {
  out.length.fill(0);
  out.dot.fill(0);
  out.count = 0;
  out.dataLine = false;
  if (src.pos == src.end && !refill(src)) return false;

  Splitter sp{out};
  for (;;) {
    if (src.pos == src.end && !refill(src)) break;  // the last line needs no end
    const char* b = src.text();
    size_t i = src.pos, end = src.end;
    if (sp.pendingReturn) {
      sp.pendingReturn = false;
      if (b[i] != '\n') sp.take('\r');
    }
    bool lineEnded = false;
    // Plain characters, points and commas are the bulk of a data line: taken
    // in a tight loop while nothing is pending; the rest go through take().
    while (i < end) {
      if (sp.started && sp.splitting && !sp.skippingSpaces) {
        int counter = sp.counter;
        uint16_t len = out.length[counter];
        char* dst = out.text[counter].data();
        for (; i < end; ++i) {
          char c = b[i];
          uint8_t k = textCharClass(c);
          if (k == Dot) {
            if (out.dot[counter] == 0) out.dot[counter] = uint16_t(len + 1);
          } else if (k == Separator) {
            out.length[counter] = len;
            if (++counter > maxTextFields) break;
            len = out.length[counter];
            dst = out.text[counter].data();
            continue;
          } else if (k != Plain) {
            break;
          }
          if (len < maxFieldLength) dst[len] = c;
          len += len <= maxFieldLength;
        }
        if (counter <= maxTextFields) {
          out.length[counter] = len;
        } else {
          sp.splitting = false;
          ++i;  // past the separator that ended the last field
        }
        sp.counter = counter;
        if (i >= end) break;
        if (!sp.splitting) continue;
      }
      char c = b[i];
      uint8_t k = textCharClass(c);
      if (k == LineFeed) {
        lineEnded = true;
        ++i;
        break;
      }
      if (k == Return) {
        if (i + 1 == end) {  // the LF may come with the next buffer
          sp.pendingReturn = true;
          ++i;
          break;
        }
        if (b[i + 1] == '\n') {
          ++i;
          continue;
        }
      }
      sp.take(c);
      ++i;
    }
    src.pos = i;
    if (lineEnded) break;
  }
  out.count = out.dataLine ? (sp.counter > maxTextFields ? maxTextFields : sp.counter) : 0;
  return true;
}

}  // namespace data
