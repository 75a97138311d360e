/*
 * Reads Lotus worksheet files record by record: each record is a 2-byte type and a 2-byte length,
 * followed by a body, and readLotusRecord decodes the types used here into a LotusRecord.
 * buildLotusDataSet checks that every record lies within the file and asks for a range until a
 * valid one is given. It then takes names from the range's first row and types from the row after
 * it. readLotusCells fills each block either by going on from the stream position when data rows
 * come in order, or by rescanning from dataStart. Columns and rows are stored 0-based and become
 * 1-based on reading.
 */
#include "data/lotus_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "data/file_bytes.h"
#include "data/file_summary.h"
#include "data/io_retry.h"
#include "data/source_text.h"
#include "report/io_errors.h"
#include "report/report_writer.h"
#include "screen/screen.h"

namespace data {

namespace {

// A cell body starts with a format byte and two 16-bit values, column then row, 5 bytes in all.
constexpr int cellHeader = 5;  // format byte, column, row
// A name record starts with a 16-byte, zero-padded name, followed by four 16-bit range bounds.
constexpr int nameLength = 16;
constexpr uint8_t stringFormat = 255;  // a formula of this format gives a text
// Compared with the signed 16-bit value at bytes 6 to 7 of a formula's 8-byte result. Below it,
// the result is read as a double. Equal to it with a zero first byte, there is no value. Otherwise
// the text is in the next record.
constexpr int formulaTextMark = 32752;  // value bytes 6 and 7 from here up: no plain number

// The text ends at the first zero byte or after n bytes. sourceText is given no code page.
std::string textUpToZero(const unsigned char* p, size_t n) {
  size_t length = 0;
  while (length < n && p[length] != 0) ++length;
  return sourceText({reinterpret_cast<const char*>(p), length}, nullptr);
}

// The characters that align a label (left, right, centred, repeated, hidden).
bool isLabelPrefix(char c) {
  return c == '\'' || c == '"' || c == '^' || c == '\\' || c == '|';
}

std::string trimSpaces(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The body of the next record, whatever its type; false at the end of the file.
bool readRawRecord(LotusReader& in, int& type) {
  // Once end is set, every call returns false until the caller clears end.
  if (in.end) return false;
  unsigned char head[4];
  size_t got = 0;
  // Fewer than 4 bytes left means the file ends here. It ends cleanly only when no bytes remain;
  // otherwise cut is set.
  if (in.position + 4 > in.size) {
    in.end = true;
    in.cut = in.position != in.size;
    return false;
  }
  // readBytesAt seeks to position on each call, so a caller can move the reader by setting
  // position.
  if (!readBytesAt(in.file, in.position, head, 4, got) || got < 4) {
    in.error = errno ? errno : EIO;
    in.end = true;
    return false;
  }
  type = le16(head);
  size_t length = le16(head + 2);
  // A body that runs past the file size marks the file as cut.
  if (in.position + 4 + int64_t(length) > in.size) {
    in.end = in.cut = true;
    return false;
  }
  in.body.resize(length);
  // The body follows the 4-byte head directly, so fread goes on from where readBytesAt stopped.
  if (length > 0 && (std::fread(in.body.data(), 1, length, in.file) != length)) {
    // A short read with no stream error is a cut file rather than an error.
    in.error = std::ferror(in.file) ? (errno ? errno : EIO) : 0;
    std::clearerr(in.file);
    in.end = true;
    in.cut = in.error == 0;
    return false;
  }
  // position moves only after a whole record has been read.
  in.position += 4 + int64_t(length);
  return true;
}

void readCellHeader(const std::vector<unsigned char>& b, LotusRecord& rec) {
  rec.format = b[0];
  // Stored 0-based, so column 0, row 0 becomes column 1, row 1, which is A1.
  rec.column = le16(&b[1]) + 1;
  rec.row = le16(&b[3]) + 1;
}

// A label's text: the bytes after the cell header up to a zero byte.
std::string cellText(const std::vector<unsigned char>& b) {
  return textUpToZero(b.data() + cellHeader, b.size() - cellHeader);
}

// An infinite or NaN value counts as no number.
void takeNumber(LotusRecord& rec, double value) {
  rec.hasNumber = std::isfinite(value);
  rec.number = rec.hasNumber ? value : 0.0;
}

}  // namespace

bool readLotusRecord(LotusReader& in, LotusRecord& rec) {
  // Every field is reset, so flags from the previous record never carry over.
  rec = LotusRecord{};
  // The record's start, used later to seek back to it or to set dataStart.
  rec.offset = in.position;
  int type = 0;
  if (!readRawRecord(in, type)) return false;
  rec.type = type;
  const auto& b = in.body;
  switch (type) {
    case lotusBeginning:
      if (b.size() >= 2) rec.version = le16(b.data());
      break;
    // An ending record stops further reads, but it is still returned.
    case lotusEnding: in.end = true; break;
    case lotusExtent:
      if (b.size() >= 8) {
        rec.extent.firstColumn = le16(&b[0]) + 1;
        rec.extent.firstRow = le16(&b[2]) + 1;
        rec.extent.lastColumn = le16(&b[4]) + 1;
        rec.extent.lastRow = le16(&b[6]) + 1;
      }
      break;
    case lotusName:
    case lotusNamedRange:
      if (b.size() >= nameLength + 8) {
        rec.name = textUpToZero(b.data(), nameLength);
        rec.named.firstColumn = le16(&b[nameLength]) + 1;
        rec.named.firstRow = le16(&b[nameLength + 2]) + 1;
        rec.named.lastColumn = le16(&b[nameLength + 4]) + 1;
        rec.named.lastRow = le16(&b[nameLength + 6]) + 1;
      }
      break;
    default: break;
  }
  // Records that are not cells return here with only their type-specific fields set.
  if (!rec.isCell()) return true;
  // A cell too short for what its type holds is taken as a blank cell.
  if (b.size() < cellHeader) {
    rec.type = lotusBlank;
    return true;
  }
  readCellHeader(b, rec);
  switch (type) {
    case lotusInteger:
      if (b.size() >= cellHeader + 2) {
        rec.hasNumber = true;
        // A signed 16-bit integer.
        rec.number = les16(&b[cellHeader]);
      }
      break;
    case lotusNumber:
      if (b.size() >= cellHeader + 8) takeNumber(rec, leDouble(&b[cellHeader]));
      break;
    case lotusLabel:
      rec.hasText = true;
      rec.text = cellText(b);
      // Only one leading alignment character is removed: "'Sales" becomes "Sales".
      if (!rec.text.empty() && isLabelPrefix(rec.text[0])) rec.text.erase(0, 1);
      break;
    case lotusFormula: {
      if (b.size() < cellHeader + 8) break;
      const unsigned char* value = &b[cellHeader];
      int h = les16(value + 6);
      if (h < formulaTextMark) {
        takeNumber(rec, leDouble(value));
      } else if (!(h == formulaTextMark && value[0] == 0)) {
        // The text of the value is the record that follows.
        int textType = 0;
        // The following record is read here, so the caller never sees it as a record of its own.
        // If it is shorter than a cell header, the formula gets no text.
        if (readRawRecord(in, textType) && in.body.size() >= cellHeader) {
          rec.hasText = true;
          rec.text = cellText(in.body);
        }
      }
      break;
    }
    default: break;
  }
  return true;
}

// Turns column letters into a 1-based number: A is 1, Z is 26, AA is 27, and IV is 9 × 26 + 22 =
// 256. Lowercase letters, an empty string or three letters give 0.
int lotusColumn(const std::string& letters) {
  for (char c : letters)
    if (c < 'A' || c > 'Z') return 0;
  if (letters.size() == 1) return letters[0] - 64;
  if (letters.size() == 2) return (letters[0] - 64) * 26 + (letters[1] - 64);
  return 0;
}

namespace {

struct CellReference {
  int column = 0, row = 0;
};

// Letters, then the row number after them (spaces between allowed).
CellReference parseReference(const std::string& typed) {
  CellReference ref;
  std::string t = trimSpaces(typed);
  // The letters end at the last character that is neither a digit nor a space: "B 12" gives the
  // letters "B" and the digits "12", while "12" alone gives column 0.
  size_t lettersEnd = t.find_last_not_of("0123456789 ");
  lettersEnd = lettersEnd == std::string::npos ? 0 : lettersEnd + 1;
  ref.column = lotusColumn(t.substr(0, lettersEnd));
  std::string digits = trimSpaces(t.substr(lettersEnd));
  // Without digits the row stays 0, which usableRange refuses.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return ref;
  // Rows past any sheet are capped: the extent limits them anyway.
  int64_t row = 0;
  for (char c : digits) row = std::min<int64_t>(row * 10 + (c - '0'), 1 << 30);
  ref.row = int(row);
  return ref;
}

// A range needs 1-based bounds, first no greater than last, and at most maxVariables columns, one
// variable per column.
bool usableRange(const core::LotusRange& r) {
  return r.firstColumn >= 1 && r.firstRow >= 1 && r.lastColumn >= r.firstColumn &&
         r.lastRow >= r.firstRow && r.lastColumn - r.firstColumn + 1 <= core::maxVariables;
}

}  // namespace

bool validateLotusRange(core::ProgramState& st, LotusReader& in, int64_t namesFrom,
                        const core::LotusRange& extent, const std::string& typed,
                        core::LotusRange& range) {
  const std::string text = trimSpaces(typed);
  if (text.empty()) {
    report::showErrorWindow(st, "A range: A1..C11, a range name, or ALL");
    return false;
  }
  core::LotusRange r;
  bool found = true;
  size_t dots = text.find("..");
  // "ALL" is matched only in capitals and takes the whole extent of the file.
  if (text == "ALL") {
    r = extent;
  } else if (dots != std::string::npos) {
    CellReference left = parseReference(text.substr(0, dots));
    CellReference right = parseReference(text.substr(dots + 2));
    r.firstRow = left.row;
    r.firstColumn = left.column;
    // The last row and column are clipped to the extent, but the first ones are not: A1..Z500 on a
    // sheet whose extent ends at C20 becomes A1..C20.
    r.lastRow = right.row < extent.lastRow ? right.row : extent.lastRow;
    r.lastColumn = right.column < extent.lastColumn ? right.column : extent.lastColumn;
  } else {
    // A named range: searched from the records before the first cell.
    found = false;
    // The reader is moved back to the name records and its end and cut flags are cleared, so it
    // can search again after each prompt.
    in.position = namesFrom;
    in.end = in.cut = false;
    LotusRecord rec;
    // The search stops at the first cell, so a name that comes after it is never found.
    while (!found && readLotusRecord(in, rec) && !rec.isCell()) {
      if ((rec.type == lotusName || rec.type == lotusNamedRange) && !rec.name.empty() &&
          report::toUpperAscii(rec.name) == report::toUpperAscii(text)) {
        r = rec.named;
        found = true;
      }
    }
  }
  if (!found || !usableRange(r)) {
    report::showErrorWindow(st, "Invalid Range");
    return false;
  }
  range = r;
  return true;
}

namespace {

// A name-row cell's name: a label (its prefix already gone) in capitals, its
// first 11 characters, trimmed, inner spaces as "_", at most 10 kept.
std::string nameOfLabel(const std::string& label) {
  // "unit price each" is cut to "unit price ", then becomes "UNIT PRICE", then "UNIT_PRICE", which
  // fits in 10.
  std::string name = trimSpaces(report::toUpperAscii(label.substr(0, 11)));
  std::replace(name.begin(), name.end(), ' ', '_');
  return name.substr(0, 10);
}

void typeFromFirstDataRow(const LotusRecord& rec, core::VariableInfo& v) {
  switch (rec.type) {
    case lotusLabel:
      v.type = core::TypeString;
      v.decimals = 0;
      break;
    case lotusInteger:
      v.type = core::TypeNumber;
      v.decimals = 0;
      break;
    case lotusNumber:
      v.type = core::TypeNumber;
      v.decimals = uint8_t(rec.hasNumber ? report::decimalsFor(rec.number, rec.number, 2) : 2);
      break;
    case lotusFormula:
      // A formula with the string format byte is text, whatever its value.
      if (rec.format == stringFormat) {
        v.type = core::TypeString;
        v.decimals = 0;
      } else {
        v.type = core::TypeNumber;
        v.decimals =
            uint8_t(rec.hasNumber ? report::decimalsFor(rec.number, rec.number, 2) : 2);
      }
      break;
    default: break;  // a blank cell decides nothing
  }
}

void showFileError(core::ProgramState& st, const LotusReader& in) {
  if (in.error) reportFileError(st, in.error);
  else report::showErrorWindow(st, "Invalid format - Not a valid data file");
}

}  // namespace

LotusOpen buildLotusDataSet(core::ProgramState& st, std::FILE* f, int64_t fileSize,
                            const LotusRangePrompt& askRange, NewDataSet& out) {
  LotusReader in;
  in.file = f;
  in.size = fileSize;
  LotusRecord rec;
  // The first record must be the beginning record, or the file is refused.
  if (!readLotusRecord(in, rec) || rec.type != lotusBeginning) {
    showFileError(st, in);
    return LotusOpen::Refused;
  }
  core::LotusRange extent;
  if (readLotusRecord(in, rec) && rec.type == lotusExtent) extent = rec.extent;
  // Where name records and cells start: after the extent record when there is one, else at the
  // record just read.
  const int64_t afterExtent = rec.type == lotusExtent ? in.position : rec.offset;
  // Every record must lie within the file before any is trusted.
  LotusReader check = in;
  while (readLotusRecord(check, rec)) {
  }
  if (check.cut || check.error) {
    showFileError(st, check);
    return LotusOpen::Refused;
  }

  core::LotusRange range;
  std::string text;
  for (;;) {
    // A missing prompt, or a prompt the user cancels, cancels the open.
    if (!askRange || !askRange(st, text)) return LotusOpen::Cancelled;
    if (validateLotusRange(st, in, afterExtent, extent, text, range)) break;
    // After an invalid range, the key that closed the error window decides: Escape cancels, and
    // any other key asks again.
    if (st.lastErrorKey == screen::key::Escape) return LotusOpen::Cancelled;
  }

  // Cells are placed by their row and column whatever their order in the
  // file: the whole sheet is read, and whether the data rows come one after
  // another decides how the case reader walks them.
  auto& d = out.dict;
  int count = 0;
  int64_t dataStart = -1;
  int lastDataRow = 0;
  in.position = afterExtent;
  in.end = in.cut = false;
  while (readLotusRecord(in, rec)) {
    if (!rec.isCell() || rec.column < range.firstColumn || rec.column > range.lastColumn ||
        rec.row < range.firstRow || rec.row > range.lastRow)
      continue;
    // Column firstColumn becomes variable 1.
    const int v = rec.column - range.firstColumn + 1;
    auto& var = d.variables[v];
    // The rightmost name-row cell sets count. Columns beyond it are cleared below, even if they
    // had data.
    if (rec.row == range.firstRow) {
      count = std::max(count, v);
      // A name cell that is not a label, such as a number in the range's third column, gives
      // "VAR3".
      var.name = rec.type == lotusLabel ? nameOfLabel(rec.text) : "VAR" + std::to_string(v);
      continue;
    }
    // The first in-range data cell in file order.
    if (dataStart < 0) dataStart = rec.offset;
    // A data row lower than one already seen means the rows are out of order, so readLotusCells
    // must rescan from dataStart for every block.
    if (rec.row < lastDataRow) range.rowOrder = false;
    lastDataRow = std::max(lastDataRow, rec.row);
    // Only the first data row sets types. A blank cell there leaves type 0, which the loop below
    // makes numeric with 2 decimals.
    if (rec.row == range.firstRow + 1) typeFromFirstDataRow(rec, var);
  }
  if (in.error) {
    reportFileError(st, in.error);
    return LotusOpen::Refused;
  }
  if (count == 0) {
    report::showErrorWindow(st, "Unable to read fields definition");
    return LotusOpen::Refused;
  }
  for (int v = 1; v <= count; ++v) {
    auto& var = d.variables[v];
    if (var.name.empty()) var.name = "VAR" + std::to_string(v);
    if (var.type == 0) {
      var.type = core::TypeNumber;
      var.decimals = 2;
    }
    var.width = 8;
    var.missingValue = core::systemMissing;
    d.browseOrder[v] = int16_t(v);
  }
  // Variables past the name row's last cell were typed from the data row only.
  for (int v = count + 1; v <= core::maxVariables; ++v) d.variables[v] = core::VariableInfo{};
  d.recordWidth = uint16_t(count);
  d.variableCount = int16_t(count);
  // Every row after the name row is a case, blank or not: A1..C11 gives 10 cases.
  d.caseCount = range.lastRow - range.firstRow;
  d.sourceFormat = core::SourceFormat::LotusCells;
  // With no data cell at all, dataStart falls back to afterExtent.
  d.dataStart = int32_t(dataStart >= 0 ? dataStart : afterExtent);
  out.lotusRange = range;
  return LotusOpen::Opened;
}

bool openLotusFile(core::ProgramState& st, std::FILE* f, int64_t fileSize, const std::string& path,
                   const std::string& fileName, const LotusRangePrompt& askRange) {
  auto built = makeNewDataSet();
  if (buildLotusDataSet(st, f, fileSize, askRange, *built) != LotusOpen::Opened) return false;
  if (!installDataSet(st, *built, path, fileName)) return false;
  reportSourceOpened(st, "This is a LOTUS file");
  return true;
}

namespace {

// A label or text result as a string value: its first 7 characters trimmed,
// right-justified in 8.
bool stringSlot(const std::string& text, double& slot) {
  // "Northwest region" keeps "Northwe", which is stored as one leading space and the 7 characters.
  // Blank text leaves the slot as it was, which is missing.
  std::string t = trimSpaces(text.substr(0, 7));
  if (t.empty()) return false;
  char bytes[8];
  std::memset(bytes, ' ', 8);
  std::memcpy(bytes + 8 - t.size(), t.data(), t.size());
  std::memcpy(&slot, bytes, 8);
  return true;
}

}  // namespace

void readLotusCells(core::ProgramState& st) {
  auto& d = st.data;
  auto& b = d.block;
  const auto& range = d.lotusRange;
  b.rowsFilled = 0;
  const int32_t wanted = std::min<int32_t>(core::blockRows, d.dict.caseCount - b.casesRead);
  if (wanted <= 0) return;
  // Every slot of the block is set missing first, so cells absent from the sheet read as missing.
  for (int r = 1; r <= core::blockRows; ++r)
    for (int v = 1; v <= d.dict.recordWidth; ++v) b.slot(r, v) = core::systemMissing;
  // Once a sheet in row order has been read to its end, nothing more is read and later blocks stay
  // all missing.
  if (!d.lotusEnd && d.source) {
    LotusReader in;
    in.file = d.source;
    in.size = d.sourceSize;
    errno = 0;
    // In row order, reading goes on from where the stream was left by the last block; otherwise
    // each block rescans every cell from dataStart.
    in.position = range.rowOrder ? int64_t(ftello(d.source)) : int64_t(d.dict.dataStart);
    LotusRecord rec;
    while (readLotusRecord(in, rec)) {
      if (!rec.isCell() || rec.column < range.firstColumn || rec.column > range.lastColumn)
        continue;
      const int v = rec.column - range.firstColumn + 1;
      // The cell's row within this block: with firstRow 1 and 8 cases read, sheet row 10 becomes
      // block row 1.
      const int64_t r = int64_t(rec.row) - range.firstRow - b.casesRead;
      // In row order, a cell beyond this block ends the block and the stream is set back to that
      // cell's start.
      if (r > wanted) {
        if (!range.rowOrder) continue;
        // This cell belongs to a later block: read it again next time.
        fseeko(d.source, off_t(rec.offset), SEEK_SET);
        break;
      }
      // Skips cells of earlier blocks, the name row (r ≤ 0) and columns past the last variable.
      if (r < 1 || v > d.dict.recordWidth) continue;
      double& slot = b.slot(int(r), v);
      const auto type = d.dict.variables[v].type;
      // A cell whose kind does not match its variable's type leaves the slot missing.
      if (type == core::TypeNumber && rec.hasNumber) slot = rec.number;
      else if (type == core::TypeString && rec.hasText) stringSlot(rec.text, slot);
    }
    if (in.end && range.rowOrder) d.lotusEnd = true;
    if (in.error) {
      // Shown once; the rows not read stay missing.
      reportFileError(st, in.error);
      st.abortFlag = true;
    }
  }
  // The block always counts wanted rows as filled, whatever cells were found.
  b.rowsFilled = uint16_t(wanted);
  b.casesRead += wanted;
}

}  // namespace data
