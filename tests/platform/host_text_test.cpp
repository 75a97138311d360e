// The meeting of the program's code page 437 with the host's UTF-8. The C
// library's own iconv tables (IBM437 and UTF-8) are the independent source
// for the characters and for what counts as valid UTF-8.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/cp437.h"

namespace {

// Converts with the C library; false when iconv refuses the input.
bool iconvText(const char* to, const char* from, const std::string& in, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return false;
  std::string src = in;
  out.assign(in.size() * 4 + 4, '\0');
  char* ip = src.data();
  char* op = out.data();
  size_t il = src.size(), ol = out.size();
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  out.resize(out.size() - ol);
  return r != size_t(-1) && il == 0;
}

bool validUtf8(const std::string& s) {
  std::string ignored;
  return iconvText("UTF-32LE", "UTF-8", s, ignored);
}

TEST(HostText, UpperHalfIsWrittenAsTheLibrarysIbm437Characters) {
  std::string upper;
  for (int c = 0x80; c <= 0xFF; ++c) upper += char(c);
  std::string expected;
  ASSERT_TRUE(iconvText("UTF-8", "IBM437", upper, expected));
  EXPECT_EQ(platform::toHostText(upper), expected);
  // ASCII, control bytes included, is the same in both.
  std::string lower;
  for (int c = 0; c < 0x80; ++c) lower += char(c);
  EXPECT_EQ(platform::toHostText(lower), lower);
}

TEST(HostText, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += char(c);
  const std::string host = platform::toHostText(all);
  EXPECT_TRUE(validUtf8(host));
  EXPECT_EQ(platform::fromHostText(host), all);
}

// Each case says whether its input is UTF-8; iconv confirms that, and isUtf8
// must agree.
TEST(HostText, FromUtf8) {
  const struct {
    const char* name;
    bool utf8;
    std::string host, program;
  } cases[] = {
      {"ascii", true, "AGE, x.csv", "AGE, x.csv"},
      {"accented letters", true, "ÄGE ñame Größe É", "\x8EGE \xA4" "ame Gr\x94\xE1" "e \x90"},
      {"box and greek", true, "│─┼ αß Ω", "\xB3\xC4\xC5 \xE0\xE1 \xEA"},
      {"missing from the code page", true, "€ 日本 😀", "? ?? ?"},
      // glyphs of control bytes and of DEL are screen pictures, never control codes
      {"control glyphs", true, "☺♪⌂", "???"},
      {"U+FFFD", true, "\xEF\xBF\xBD", "?"},
      {"U+10FFFF", true, "\xF4\x8F\xBF\xBF", "?"},
      // not UTF-8: taken byte for byte
      {"latin-1 letter", false, "\xC4GE", "\xC4GE"},
      {"code page box", false, "\xDA\xC4\xBF", "\xDA\xC4\xBF"},
      {"stray continuation", false, "a\x80z", "a\x80z"},
      {"overlong slash", false, "\xC0\xAF", "\xC0\xAF"},
      {"overlong three bytes", false, "\xE0\x9F\xBF", "\xE0\x9F\xBF"},
      {"surrogate", false, "\xED\xA0\x80", "\xED\xA0\x80"},
      {"beyond U+10FFFF", false, "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
      {"cut off at the end", false, "x\xE2\x94", "x\xE2\x94"},
      {"cut off before ASCII", false, "\xE2\x94x", "\xE2\x94x"},
      // one bad byte makes the whole text a single-byte one
      {"invalid then valid", false, "\xFFñ", "\xFF\xC3\xB1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(validUtf8(c.host), c.utf8) << c.name;
    EXPECT_EQ(platform::isUtf8(c.host), c.utf8) << c.name;
    EXPECT_EQ(platform::fromHostText(c.host), c.program) << c.name;
  }
}

TEST(HostText, NamesShowControlBytesAsQuestionMarks) {
  EXPECT_EQ(platform::fromHostName("a\tb\nñ.csv"), "a?b?\xA4.csv");
  EXPECT_EQ(platform::fromHostName("\x01\x1F \x7F"), "?? \x7F");
  EXPECT_EQ(platform::fromHostName("\xE9t\xE9\r.dat"), "\xE9t\xE9?.dat");  // not UTF-8
}

}  // namespace
