/*
 * Reads dBASE III and IV tables in place. parseDbaseHeader turns the 32-byte header and the
 * 32-byte field descriptors after it into a dictionary, and openDbaseFile installs that dictionary
 * and reports it. readDbaseRecords later fetches up to blockRows records per call, starting at
 * dataStart + casesRead × recordLength, and passes each one to convertDbaseRecord, which fills a
 * row of double slots according to the field types. Each field's 1-based start byte is kept in
 * labelsEnd: the header parser writes it and the record converter reads it back, so the two must
 * agree.
 */
#include "data/dbase_reader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

#include "data/file_bytes.h"
#include "data/file_summary.h"
#include "data/io_retry.h"
#include "data/number_text.h"
#include "data/source_text.h"
#include "report/io_errors.h"
#include "report/report_writer.h"

namespace data {

namespace {

// The only accepted values of the first header byte; any other value makes parseDbaseHeader refuse
// the file.
constexpr int dbaseIII = 3, dbaseIV = 139;
// Stands where the next 32-byte descriptor would start and ends the descriptor list.
constexpr unsigned char descriptorsEnd = 13;
// Header offset of the byte that dbaseCodePage turns into the code page used for text fields.
constexpr int languageByteAt = 29;

// Maps a descriptor's type letter to a variable type. An unknown letter gives type 0, for which
// convertDbaseRecord writes nothing.
uint8_t typeOfLetter(char letter) {
  switch (letter) {
    case 'C': return core::TypeString;
    case 'N':
    case 'F': return core::TypeNumber;
    case 'L': return core::TypeLogical;
    case 'D': return core::TypeDate;
    case 'M': return core::TypeMemo;
    default: return 0;
  }
}

// Copies up to 8 bytes of text into a double's bytes and pads the rest with spaces on the right,
// so "AB" becomes A, B and six spaces. Longer text is cut to 8 bytes.
double eightCharacters(std::string_view text) {
  char bytes[8];
  std::memset(bytes, ' ', 8);
  std::memcpy(bytes, text.data(), std::min<size_t>(text.size(), 8));
  double slot;
  std::memcpy(&slot, bytes, 8);
  return slot;
}

// True and false in either case; "?" (not known), a blank and anything else
// are missing.
double logicalValue(char c) {
  switch (c) {
    case 'T': case 't': case 'Y': case 'y': return 1.0;
    case 'F': case 'f': case 'N': case 'n': return 0.0;
    default: return core::systemMissing;
  }
}

std::string_view trimSpaces(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

}  // namespace

bool parseDbaseHeader(const unsigned char* head, size_t n, int64_t fileSize, NewDataSet& out,
                      int& version) {
  // Fewer than 32 bytes cannot hold the fixed header.
  if (n < 32) return false;
  version = head[0];
  if (version != dbaseIII && version != dbaseIV) return false;
  // Record count is at bytes 4 to 7, header length at 8 to 9 and record length at 10 to 11, all
  // little-endian.
  uint32_t records = le32(head + 4);
  int32_t headerLength = le16(head + 8);
  int32_t recordLength = le16(head + 10);
  // The count must fit the int32 caseCount, and a record must be 1 to maxDbaseRecordLength bytes
  // long.
  if (records > uint32_t(INT32_MAX) || recordLength < 1 || recordLength > maxDbaseRecordLength)
    return false;

  auto& d = out.dict;
  d.languageByte = head[languageByteAt];
  const char* codePage = dbaseCodePage(d.languageByte);
  int fields = 0;
  // Field starts are 1-based. With fields of widths 10 and 6, the fields start at bytes 2 and 12,
  // and position ends at 18.
  int32_t position = 2;  // byte 1 of a record is the deletion flag
  size_t at = 32;
  for (;; at += 32) {
    if (at >= n) return false;  // no end of the descriptors within the header
    if (head[at] == descriptorsEnd) break;
    // Refuses a field past maxVariables, or a descriptor that does not lie wholly within the n
    // bytes read.
    if (fields == core::maxVariables || at + 32 > n) return false;
    const unsigned char* p = head + at;
    // Variables are numbered from 1.
    auto& v = d.variables[++fields];
    size_t length = 0;
    while (length < 10 && p[length] != 0) ++length;
    v.name = sourceText({reinterpret_cast<const char*>(p), length}, codePage);
    // The type letter is at descriptor byte 11, the width at byte 16 and the decimals at byte 17.
    v.type = typeOfLetter(char(p[11]));
    v.width = p[16];
    v.decimals = p[17];
    v.missingValue = core::systemMissing;
    // convertDbaseRecord reads this back as record + labelsEnd − 1.
    v.labelsEnd = position;  // fieldOffset
    position += v.width;
    // position − 1 is the last byte used so far. With recordLength 17 and fields of widths 10 and
    // 6, position is 18 and 17 ≤ 17 passes; a third field of width 1 would make it 19 and fail.
    if (position - 1 > recordLength) return false;
    d.browseOrder[fields] = int16_t(fields);
  }
  // The header must reach at least one byte past the end marker found at offset `at`.
  if (fields == 0 || int64_t(headerLength) < int64_t(at) + 1) return false;
  // The file must hold every record the header counts. The sum is taken in 64 bits so the product
  // cannot overflow.
  if (int64_t(headerLength) + int64_t(records) * recordLength > fileSize) return false;
  d.recordWidth = uint16_t(fields);
  d.variableCount = int16_t(fields);
  d.caseCount = int32_t(records);
  d.dataStart = headerLength;
  d.recordLength = uint16_t(recordLength);
  d.sourceFormat = core::SourceFormat::DbaseRecords;
  return true;
}

bool openDbaseFile(core::ProgramState& st, const unsigned char* head, size_t n, int64_t fileSize,
                   const std::string& path, const std::string& fileName) {
  auto built = makeNewDataSet();
  int version = 0;
  if (!parseDbaseHeader(head, n, fileSize, *built, version)) {
    report::showErrorWindow(st, "Invalid format - Not a valid data file");
    return false;
  }
  if (!installDataSet(st, *built, path, fileName)) return false;
  // reportSourceOpened reads every case through the case reader, so it must come after
  // installDataSet.
  reportSourceOpened(st, version == dbaseIII ? "This is a DBASE III file"
                                             : "This is a DBASE IV file");
  return true;
}

void convertDbaseRecord(const core::Dictionary& d, const char* record, double* row) {
  const char* codePage = dbaseCodePage(d.languageByte);
  for (int v = 1; v <= d.recordWidth; ++v) {
    const auto& var = d.variables[v];
    // labelsEnd is 1-based and record[0] is the deletion flag, so the field starts labelsEnd − 1
    // bytes in.
    std::string_view field(record + var.labelsEnd - 1, var.width);
    switch (var.type) {
      case core::TypeString:
        // The text is converted from the table's code page, and then its first 8 bytes fill the
        // slot.
        row[v] = eightCharacters(sourceText(field, codePage));
        break;
      case core::TypeNumber: {
        double value;
        // Surrounding spaces are trimmed. An empty or unparseable field becomes system-missing.
        row[v] = parseNumber(trimSpaces(field), value) ? value : core::systemMissing;
        break;
      }
      // Only the first byte decides. A zero-width field is read as a blank, which makes it
      // missing.
      case core::TypeLogical: row[v] = logicalValue(field.empty() ? ' ' : field[0]); break;
      case core::TypeDate:
        // A date field that starts with a space is blank and therefore missing.
        if (field.empty() || field[0] == ' ') {
          row[v] = core::systemMissing;
        } else {
          // Right-justified: a shorter field is led by spaces.
          field = field.substr(0, 8);
          char bytes[8];
          std::memset(bytes, ' ', 8);
          // A 6-byte field lands in bytes 2 to 7, with two spaces ahead of it.
          std::memcpy(bytes + 8 - field.size(), field.data(), field.size());
          std::memcpy(&row[v], bytes, 8);
        }
        break;
      case core::TypeMemo: row[v] = core::systemMissing; break;
      default: break;  // an unknown field type reads as 0.0
    }
  }
}

void readDbaseRecords(core::ProgramState& st) {
  auto& d = st.data;
  auto& b = d.block;
  b.rowsFilled = 0;
  const size_t recordLength = d.dict.recordLength;
  // With no record length or no source there is nothing to read. Every case is marked as read, so
  // the case loop ends.
  if (recordLength == 0 || !d.source) {
    b.casesRead = d.dict.caseCount;
    return;
  }
  // At most blockRows records, and never more than remain: 20 cases with 16 already read leaves 4.
  int32_t wanted = std::min<int32_t>(core::blockRows, d.dict.caseCount - b.casesRead);
  if (wanted <= 0) return;
  const int64_t position = d.dict.dataStart + int64_t(b.casesRead) * int64_t(recordLength);
  size_t got = readSourceBlock(st, position, recordLength * size_t(wanted));
  // The integer division drops a partial record at the end of the file.
  int32_t arrived = std::min(wanted, int32_t(got / recordLength));
  for (int32_t i = 0; i < arrived; ++i) {
    const char* record = d.readBuffer.data() + size_t(i) * recordLength;
    ++b.casesRead;
    // A record flagged '*' counts in casesRead and deletedSkipped but fills no row, so a block can
    // hold fewer rows than the records it read.
    if (record[0] == '*') {
      ++b.deletedSkipped;
      continue;
    }
    ++b.rowsFilled;
    // Rows are numbered from 1. Inside convertDbaseRecord, row[v] is variable v of this row.
    convertDbaseRecord(d.dict, record, &b.slot(b.rowsFilled, 0));
  }
  // A short result means the file ended early or the user gave up the read. sourceEnded stops the
  // case loop either way.
  if (arrived < wanted) b.sourceEnded = true;
}

}  // namespace data
