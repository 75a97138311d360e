// A 1-2-3 worksheet (.WK1) written byte by byte from the published record
// layout, independently of the program's reader and sample writer: every
// record is a 16-bit type, a 16-bit body length and the body, little-endian;
// cells count columns and rows from 0. Gnumeric's ssconvert reads it back as
//   ALPHA,BETA,GAMMA      (every label prefix, ' " ^ \, dropped)
//   red,1.5,10
//   red,2.5,20
//   red,-4,30
//   red,,40
// It does not import range names; the NAME records (DATA = A1..C5 and
// PART = B1..C3) follow the published layout.
#pragma once
#include <string>

namespace wk1_fixture {

inline std::string le16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }

inline std::string record(unsigned type, const std::string& body) {
  return le16(type) + le16(unsigned(body.size())) + body;
}

// Cell header: format byte (0xFF: the sheet's default format), column, row.
inline std::string cellAt(unsigned column, unsigned row) {
  return std::string(1, char(0xFF)) + le16(column) + le16(row);
}

inline std::string label(unsigned column, unsigned row, const std::string& text) {
  return record(0x0F, cellAt(column, row) + text + std::string(1, '\0'));
}

inline std::string number(unsigned column, unsigned row, double value) {
  std::string bytes(8, '\0');
  for (int i = 0; i < 8; ++i) bytes[size_t(i)] = reinterpret_cast<const char*>(&value)[i];
  return record(0x0E, cellAt(column, row) + bytes);
}

inline std::string integer(unsigned column, unsigned row, int value) {
  return record(0x0D, cellAt(column, row) + le16(unsigned(value) & 0xFFFF));
}

// NAME: 16 bytes of name ended by zeros, then start column, start row, end
// column, end row.
inline std::string name(const std::string& text, unsigned c1, unsigned r1, unsigned c2,
                        unsigned r2) {
  std::string body = text;
  body.resize(16, '\0');
  return record(0x0B, body + le16(c1) + le16(r1) + le16(c2) + le16(r2));
}

inline std::string sheet() {
  std::string s = record(0x00, le16(0x0406));                           // BOF: 1-2-3 release 2
  s += record(0x06, le16(0) + le16(0) + le16(2) + le16(4));             // RANGE: A1..C5
  s += name("DATA", 0, 0, 2, 4);
  s += name("PART", 1, 0, 2, 2);
  s += label(0, 0, "'ALPHA") + label(1, 0, "\"BETA") + label(2, 0, "^GAMMA");
  s += label(0, 1, "'red") + number(1, 1, 1.5) + integer(2, 1, 10);
  s += label(0, 2, "^red") + number(1, 2, 2.5) + integer(2, 2, 20);
  s += label(0, 3, "\"red") + integer(1, 3, -4) + integer(2, 3, 30);
  s += label(0, 4, "\\red") + integer(2, 4, 40);
  s += record(0x01, "");                                                // EOF
  return s;
}

}  // namespace wk1_fixture
