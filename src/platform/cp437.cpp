/*
 * Converts between the code-page bytes used inside the program and host UTF-8. A 256-entry table
 * gives each byte's Unicode character, and a map built from it on first use inverts it; decodeUtf8
 * and appendUtf8 form the UTF-8 codec. isUtf8 runs the decoder over the whole text to decide
 * whether fromHostText converts or copies it, and toHostText maps bytes back one at a time.
 */
#include "platform/cp437.h"

#include <unordered_map>

namespace platform {

namespace {
const char32_t kTable[256] = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};
}  // namespace

// Any uint8_t indexes the 256-entry table directly, so no range check is needed.
char32_t cp437ToUnicode(uint8_t c) { return kTable[c]; }

uint8_t unicodeToCp437(char32_t u) {
  static const std::unordered_map<char32_t, uint8_t> reverse = [] {
    std::unordered_map<char32_t, uint8_t> m;
    // Filling from 255 down lets the lower byte win where two bytes share a character; byte 0 is
    // left out, so 0 can mean that no byte has the character.
    for (int i = 255; i >= 1; --i) m[kTable[i]] = uint8_t(i);
    // Space always maps back to byte 32.
    m[U' '] = ' ';
    return m;
  }();
  auto it = reverse.find(u);
  return it == reverse.end() ? 0 : it->second;
}

char32_t decodeUtf8(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  // The caller must keep i < text.size(); text[i] is read unchecked.
  const unsigned char c = byte(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // Lead bytes C2..F4 only; the second byte's range excludes overlong forms,
  // surrogates and code points beyond U+10FFFF.
  int extra = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    ++i;
    return invalidUtf8;
  }
  // The sequence needs bytes i+1..i+extra: with size 2, i = 0 and extra = 2 it is cut off.
  if (i + size_t(extra) >= text.size()) {  // cut off by the end of the text
    ++i;
    return invalidUtf8;
  }
  // The lead byte keeps 5, 4 or 3 payload bits (masks 0x1F, 0x0F, 0x07); for C3 A9 this gives 3,
  // then (3 << 6) | 0x29 = 0xE9.
  char32_t u = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + size_t(k));
    // Only the second byte gets the narrowed range: E0 80 is rejected as overlong, ED A0 as a
    // surrogate.
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) {
      // Advancing one byte lets the next call resynchronise on the following byte.
      ++i;
      return invalidUtf8;
    }
    u = (u << 6) | (b & 0x3F);
  }
  i += size_t(extra) + 1;
  return u;
}

void appendUtf8(std::string& out, char32_t u) {
  // The length follows the code point's size: below 0x80 one byte, below 0x800 two, below 0x10000
  // three, else four.
  if (u < 0x80) {
    out += char(u);
  } else if (u < 0x800) {
    out += char(0xC0 | (u >> 6));
    out += char(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += char(0xE0 | (u >> 12));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
  } else {
    out += char(0xF0 | (u >> 18));
    out += char(0x80 | ((u >> 12) & 0x3F));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
  }
}

// An empty text counts as UTF-8.
bool isUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();)
    if (decodeUtf8(text, i) == invalidUtf8) return false;
  return true;
}

std::string fromHostText(std::string_view utf8) {
  // A text in a single-byte set (the code page itself, say) is not UTF-8 as a
  // whole, though pieces of it may look like it: it is taken as it stands.
  if (!isUtf8(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  // The text passed isUtf8, so decodeUtf8 never returns invalidUtf8 in this loop.
  for (size_t i = 0; i < utf8.size();) {
    const char32_t u = decodeUtf8(utf8, i);
    if (u < 0x80) {
      out += char(u);
    } else {
      const uint8_t b = unicodeToCp437(u);
      // A character whose table byte is below 0x80, or that has none (0), becomes '?', so the
      // glyphs of control bytes never turn back into control bytes.
      out += b >= 0x80 ? char(b) : '?';
    }
  }
  return out;
}

std::string fromHostName(std::string_view name) {
  std::string out = fromHostText(name);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  return out;
}

std::string toHostText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    // ASCII bytes pass unchanged, control bytes included, which lets fromHostText take the result
    // back unchanged.
    if (b < 0x80) out += c;
    else appendUtf8(out, cp437ToUnicode(b));
  }
  return out;
}

}  // namespace platform
