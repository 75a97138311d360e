// Byte-exact writers of the binary data files the program reads: SPSS/PC+
// system files and Lotus worksheets (no tool on this host writes them), and
// dBASE tables with the field types and deletion marks that the shapelib
// tools cannot write. Used by the sample maker, the tests, the benchmarks and
// the fuzz seeds.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace sample_files {

inline constexpr double systemMissing = -1.66e308;

inline void put16(std::string& s, uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}
inline void put32(std::string& s, uint32_t v) {
  put16(s, uint16_t(v & 0xFFFF));
  put16(s, uint16_t(v >> 16));
}
inline void putDouble(std::string& s, double d) {
  char b[8];
  std::memcpy(b, &d, 8);
  s.append(b, 8);
}
inline void set32(std::string& s, size_t at, uint32_t v) {
  std::string b;
  put32(b, v);
  s.replace(at, 4, b);
}
inline std::string padded(const std::string& t, size_t n, char pad = ' ') {
  std::string s = t.substr(0, n);
  s.resize(n, pad);
  return s;
}
// 8 characters of a string value, as they stand in a double slot.
inline double stringValue(const std::string& t) {
  double d;
  std::memcpy(&d, padded(t, 8).data(), 8);
  return d;
}

// ---- dBASE III / IV ----

struct DbaseField {
  std::string name;
  char type;  // C N F L D M
  int width;
  int decimals = 0;
};

// One record: the deletion flag, then each text left-justified (C, L, D, M)
// or right-justified (N, F) in its field.
inline std::string dbaseRecord(const std::vector<DbaseField>& fields,
                               const std::vector<std::string>& texts, bool deleted = false) {
  std::string r(1, deleted ? '*' : ' ');
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string t = i < texts.size() ? texts[i] : "";
    size_t w = size_t(fields[i].width);
    t = t.substr(0, w);
    if (fields[i].type == 'N' || fields[i].type == 'F') r += std::string(w - t.size(), ' ') + t;
    else r += padded(t, w);
  }
  return r;
}

// `languageByte` (offset 29) names the code page of names and texts.
inline std::string dbaseTable(int version, const std::vector<DbaseField>& fields,
                              const std::vector<std::string>& records, uint8_t languageByte = 0) {
  uint16_t recordLength = 1;
  for (const auto& f : fields) recordLength = uint16_t(recordLength + f.width);
  std::string s;
  s += char(version);
  s += char(126);  // last update 2026-01-01
  s += char(1);
  s += char(1);
  put32(s, uint32_t(records.size()));
  put16(s, uint16_t(32 + 32 * fields.size() + 1));
  put16(s, recordLength);
  s += std::string(20, '\0');
  s[29] = char(languageByte);
  for (const auto& f : fields) {
    std::string d = padded(f.name, 11, '\0');
    d += f.type;
    d += std::string(4, '\0');
    d += char(f.width);
    d += char(f.decimals);
    d += std::string(14, '\0');
    s += d;
  }
  s += char(13);
  for (const auto& r : records) s += r;
  s += char(26);
  return s;
}

// ---- SPSS/PC+ system files ----

struct SpssVariable {
  std::string name;
  uint8_t type = 5;  // 5 number, 1 string
  uint8_t width = 8;
  uint8_t decimals = 2;
  double missing = systemMissing;
  std::string label;
  std::vector<std::pair<double, std::string>> valueLabels;
};

// The usual layout: a 256-byte directory, the main header at 0x100, the
// variables at 0x1B0, then the labels record and the data record. Compressed
// data code a whole number from -103 to 150 as that number + 105, the
// system-missing value as 0, anything else as 1 and its 8 bytes.
inline std::string spssSystemFile(const std::vector<SpssVariable>& vars,
                                  const std::vector<std::vector<double>>& cases, bool compressed,
                                  const std::string& product =
                                      "PCSPSS SYSTEM FILE.  IBM PC DOS, SPSS/PC+ V3.0") {
  const uint32_t n = uint32_t(vars.size());
  // The label area: position p is byte p - 1 of `area`.
  std::string area;
  std::vector<uint32_t> labelAt(n, 0), valuesStart(n, 0), valuesEnd(n, 0);
  for (uint32_t v = 0; v < n; ++v) {
    if (!vars[v].label.empty()) {
      labelAt[v] = uint32_t(area.size() + 1);
      area += char(vars[v].label.size());
      area += vars[v].label;
    }
    if (!vars[v].valueLabels.empty()) {
      valuesStart[v] = uint32_t(area.size() + 1);
      for (const auto& [value, text] : vars[v].valueLabels) {
        putDouble(area, value);
        area += char(text.size());
        area += text;
      }
      valuesEnd[v] = uint32_t(area.size() + 1);
    }
  }
  std::string data;
  if (!compressed) {
    for (const auto& c : cases)
      for (double x : c) putDouble(data, x);
  } else {
    std::string codes, raw;
    auto flush = [&] {
      codes.resize(8, '\0');
      data += codes + raw;
      codes.clear();
      raw.clear();
    };
    for (const auto& c : cases)
      for (uint32_t v = 0; v < n; ++v) {
        double x = c[v];
        if (vars[v].type == 5 && x == systemMissing) {
          codes += char(0);
        } else if (vars[v].type == 5 && x >= -103 && x <= 150 && x == std::floor(x)) {
          codes += char(int(x) + 105);
        } else {
          codes += char(1);
          putDouble(raw, x);
        }
        if (codes.size() == 8) flush();
      }
    if (!codes.empty()) flush();
  }

  const uint32_t headerAt = 0x100, headerLength = 0xB0, variablesAt = 0x1B0;
  const uint32_t labelsAt = variablesAt + 32 * n, labelsLength = uint32_t(8 + area.size());
  const uint32_t dataAt = labelsAt + labelsLength;
  std::string s;
  put32(s, 2);
  put32(s, 0);
  const uint32_t records[4][2] = {{headerAt, headerLength},
                                  {variablesAt, 32 * n},
                                  {labelsAt, labelsLength},
                                  {dataAt, uint32_t(data.size())}};
  for (int i = 0; i < 15; ++i) {
    put32(s, i < 4 ? records[i][0] : 0);
    put32(s, i < 4 ? records[i][1] : 0);
  }
  s += std::string(128, ' ');
  // Main header.
  put16(s, 1);
  s += padded(product, 62);
  putDouble(s, systemMissing);
  put32(s, 0);
  put32(s, 0);
  put16(s, 1);
  put16(s, compressed ? 1 : 0);
  put16(s, uint16_t(n));
  put16(s, uint16_t(cases.size()));
  put16(s, 0);
  put16(s, 0);
  put16(s, uint16_t(cases.size()));
  put16(s, 0);
  s += " 1/01/26";
  s += "12:00:00";
  s += std::string(64, ' ');
  for (uint32_t v = 0; v < n; ++v) {
    put32(s, valuesStart[v]);
    put32(s, valuesEnd[v]);
    put32(s, labelAt[v]);
    s += char(vars[v].decimals);
    s += char(vars[v].width);
    s += char(vars[v].type);
    s += char(0);
    s += padded(vars[v].name, 8);
    putDouble(s, vars[v].missing);
  }
  put32(s, 3);
  put32(s, labelsLength - 8);
  s += area;
  s += data;
  return s;
}

// ---- Lotus worksheets ----

struct LotusSheet {
  std::string bytes;
  explicit LotusSheet(uint16_t version = 0x406) { record(0, [&](std::string& b) { put16(b, version); }); }
  template <class F>
  void record(uint16_t type, F body) {
    std::string b;
    body(b);
    put16(bytes, type);
    put16(bytes, uint16_t(b.size()));
    bytes += b;
  }
  static void cell(std::string& b, int format, int column, int row) {
    b += char(format);
    put16(b, uint16_t(column - 1));
    put16(b, uint16_t(row - 1));
  }
  // Columns and rows count from 1 here, as the program shows them.
  void extent(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    record(6, [&](std::string& b) {
      put16(b, uint16_t(firstColumn - 1));
      put16(b, uint16_t(firstRow - 1));
      put16(b, uint16_t(lastColumn - 1));
      put16(b, uint16_t(lastRow - 1));
    });
  }
  void label(int column, int row, const std::string& text) {
    record(15, [&](std::string& b) {
      cell(b, 0xFF, column, row);
      b += text;
      b += '\0';
    });
  }
  void integer(int column, int row, int16_t v) {
    record(13, [&](std::string& b) {
      cell(b, 0x80, column, row);
      put16(b, uint16_t(v));
    });
  }
  void number(int column, int row, double v, int format = 0x82) {
    record(14, [&](std::string& b) {
      cell(b, format, column, row);
      putDouble(b, v);
    });
  }
  void blank(int column, int row) { record(12, [&](std::string& b) { cell(b, 0x80, column, row); }); }
  // A formula cell; formula bytes are a constant and the return code.
  void formula(int column, int row, double value, int format = 0x82) {
    record(16, [&](std::string& b) {
      cell(b, format, column, row);
      putDouble(b, value);
      put16(b, 10);
      b += char(0);  // constant
      putDouble(b, value);
      b += char(3);  // return
    });
  }
  // A formula whose value is a text, followed by the record holding the text.
  void textFormula(int column, int row, const std::string& text) {
    record(16, [&](std::string& b) {
      cell(b, 0xFF, column, row);
      b += std::string("\0\0\0\0\0\0\xF8\x7F", 8);
      put16(b, 1);
      b += char(3);
    });
    record(51, [&](std::string& b) {
      cell(b, 0xFF, column, row);
      b += text;
      b += '\0';
    });
  }
  // A named range as 1-2-3 stores it (type 11) or, with `symphony`, as
  // Symphony does (type 71, one byte more); the corners count from 0.
  void namedRange(const std::string& name, int firstColumn, int firstRow, int lastColumn,
                  int lastRow, bool symphony = false) {
    record(symphony ? 71 : 11, [&](std::string& b) {
      b += padded(name, 16, '\0');
      put16(b, uint16_t(firstColumn - 1));
      put16(b, uint16_t(firstRow - 1));
      put16(b, uint16_t(lastColumn - 1));
      put16(b, uint16_t(lastRow - 1));
      if (symphony) b += char(0);
    });
  }
  std::string finish() {
    record(1, [](std::string&) {});
    return bytes;
  }
};

}  // namespace sample_files
