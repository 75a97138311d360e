/*
 * Turns text bytes from a source file into the program's own characters, and maps a dBASE language
 * byte to the code page it names. sourceText tries, in order: pure ASCII passes unchanged, valid
 * UTF-8 goes through fromHostText, and other bytes are converted with iconv from the given code
 * page to UTF-8 and then through fromHostText. When none of these applies, the bytes stand as they
 * are.
 */
#include "data/source_text.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"

namespace data {

namespace {

// A language byte and the iconv name of its code page.
struct LanguageByte {
  uint8_t byte;
  const char* codePage;
};

// The language bytes of the dBASE family and the code pages they stand for.
constexpr LanguageByte languageBytes[] = {
    {0x01, "CP437"},   {0x02, "CP850"},   {0x03, "CP1252"},  {0x04, "MACINTOSH"},
    {0x08, "CP865"},   {0x09, "CP437"},   {0x0A, "CP850"},   {0x0B, "CP437"},
    {0x0D, "CP437"},   {0x0E, "CP850"},   {0x0F, "CP437"},   {0x10, "CP850"},
    {0x11, "CP437"},   {0x12, "CP850"},   {0x13, "CP932"},   {0x14, "CP850"},
    {0x15, "CP437"},   {0x16, "CP850"},   {0x17, "CP865"},   {0x18, "CP437"},
    {0x19, "CP437"},   {0x1A, "CP850"},   {0x1B, "CP437"},   {0x1C, "CP863"},
    {0x1D, "CP850"},   {0x1F, "CP852"},   {0x22, "CP852"},   {0x23, "CP852"},
    {0x24, "CP860"},   {0x25, "CP850"},   {0x26, "CP866"},   {0x37, "CP850"},
    {0x40, "CP852"},   {0x4D, "CP936"},   {0x4E, "CP949"},   {0x4F, "CP950"},
    {0x50, "CP874"},   {0x57, "CP1252"},  {0x58, "CP1252"},  {0x59, "CP1252"},
    {0x64, "CP852"},   {0x65, "CP866"},   {0x66, "CP865"},   {0x67, "CP861"},
    {0x6A, "CP737"},   {0x6B, "CP857"},   {0x78, "CP950"},   {0x79, "CP949"},
    {0x7A, "CP936"},   {0x7B, "CP932"},   {0x7C, "CP874"},   {0x7D, "CP1255"},
    {0x7E, "CP1256"},  {0xC8, "CP1250"},  {0xC9, "CP1251"},  {0xCA, "CP1254"},
    {0xCB, "CP1253"},  {0xCC, "CP1257"},
};

// The text converted from `codePage` to UTF-8; false when the host cannot.
bool toUtf8(std::string_view bytes, const char* codePage, std::string& out) {
  // An iconv_open failure means the host does not know that code page.
  iconv_t cd = iconv_open("UTF-8", codePage);
  if (cd == iconv_t(-1)) return false;
  // A UTF-8 character takes at most four bytes, so four per input byte leaves room for the whole
  // output.
  out.assign(bytes.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* to = out.data();
  size_t toLeft = out.size();
  // On an invalid or cut-off sequence the result is false, and sourceText then ignores `out`.
  const bool ok = iconv(cd, &in, &inLeft, &to, &toLeft) != size_t(-1);
  iconv_close(cd);
  // Trims the output to the bytes iconv actually wrote.
  out.resize(out.size() - toLeft);
  return ok;
}

}  // namespace

// Linear search of the table; null for a byte it does not list.
const char* dbaseCodePage(uint8_t languageByte) {
  for (const auto& l : languageBytes)
    if (l.byte == languageByte) return l.codePage;
  return nullptr;
}

std::string sourceText(std::string_view bytes, const char* codePage) {
  // Bytes below 0x80 are the same in every supported code page, so they need no conversion.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
    return std::string(bytes);
  if (platform::isUtf8(bytes)) return platform::fromHostText(bytes);
  // Code page 437 is the program's own: its bytes stand as they are.
  std::string utf8;
  // A null code page, CP437 or a failed conversion leaves the original bytes.
  if (codePage && std::strcmp(codePage, "CP437") != 0 && toUtf8(bytes, codePage, utf8))
    return platform::fromHostText(utf8);
  return std::string(bytes);
}

}  // namespace data
