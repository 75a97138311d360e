#include "data/text_split.h"

#include <cerrno>
#include <cstring>

namespace data {

namespace {

bool refill(TextSource& src) {
  if (src.endOfFile || src.error) return false;
  src.pos = 0;
  src.end = std::fread(src.buffer.data(), 1, src.buffer.size(), src.file);
  if (src.end == 0) {
    if (std::ferror(src.file)) src.error = errno ? errno : EIO;
    src.endOfFile = true;
    return false;
  }
  return true;
}

// The splitting state carried across the pieces of one line.
struct Splitter {
  TextFields& out;
  int counter = 1;
  bool lineStart = true;
  bool skippingSpaces = false;

  // False once the counter has passed the last field.
  bool feed(const char* p, const char* e) {
    for (; p < e; ++p) {
      char c = *p;
      if (skippingSpaces) {
        if (c == ' ') continue;
        skippingSpaces = false;
      }
      switch (c) {
        case ',':
        case '\t':
          if (++counter > maxTextFields) return false;
          break;
        case ' ':
          // Leading spaces of the line separate nothing.
          if (!lineStart && ++counter > maxTextFields) return false;
          skippingSpaces = true;
          break;
        case '"': break;
        default: {
          if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
          uint16_t& len = out.length[counter];
          if (len < maxFieldLength) out.text[counter][len] = c;
          if (len <= maxFieldLength) ++len;
        }
      }
      lineStart = false;
    }
    return true;
  }
};

}  // namespace

void startTextSource(TextSource& src, std::FILE* file) {
  src.file = file;
  src.pos = src.end = 0;
  src.endOfFile = false;
  src.error = 0;
}

bool splitTextLine(TextSource& src, TextFields& out) {
  out.length.fill(0);
  out.count = 0;
  out.dataLine = false;
  if (src.pos == src.end && !refill(src)) return false;

  Splitter sp{out};
  bool first = true;     // no character of the line seen yet
  bool splitting = true;  // false for a comment line or once 35 fields are passed
  bool pendingCR = false;  // a CR ended the last piece; dropped if LF follows
  for (;;) {
    if (src.pos == src.end && !refill(src)) break;  // the last line has no LF
    const char* b = src.buffer.data() + src.pos;
    const char* e = src.buffer.data() + src.end;
    const char* nl = static_cast<const char*>(std::memchr(b, '\n', size_t(e - b)));
    const char* stop = nl ? nl : e;
    const char* pieceEnd = stop;
    bool holdCR = false;
    if (pieceEnd > b && pieceEnd[-1] == '\r') {
      --pieceEnd;
      holdCR = !nl;  // the LF may still come with the next buffer
    }
    if (pendingCR && (pieceEnd > b || !nl)) {
      static const char cr = '\r';
      if (first) {
        first = false;
        out.dataLine = true;
      }
      if (splitting) splitting = sp.feed(&cr, &cr + 1);
    }
    pendingCR = holdCR;
    if (pieceEnd > b) {
      if (first) {
        first = false;
        out.dataLine = *b != '*';
        splitting = out.dataLine;
      }
      if (splitting) splitting = sp.feed(b, pieceEnd);
    }
    if (nl) {
      src.pos = size_t(nl - src.buffer.data()) + 1;
      break;
    }
    src.pos = src.end;
  }
  out.count = out.dataLine ? (sp.counter > maxTextFields ? maxTextFields : sp.counter) : 0;
  return true;
}

}  // namespace data
