/*
 * Reads SPSS/PC+ system files: it recognises them by signature, builds the dictionary through the
 * file's directory and decodes compressed cases. parseSpssFile checks that the four directory
 * records lie in the file, then reads the main header, the variable descriptors and the first read
 * buffer of the label area into a NewDataSet. openSpssFile installs that set only when parsing
 * succeeds. readCompressedCases later decodes groups of eight codes and raw doubles from the
 * shared read buffer, which groupAvailable refills. bufferPosition, bufferFilled and
 * bufferFilePosition carry over between calls, so each block resumes where the last one stopped.
 */
#include "data/spss_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "data/file_bytes.h"
#include "data/file_summary.h"
#include "data/io_retry.h"
#include "report/io_errors.h"
#include "report/report_writer.h"

namespace data {

namespace {

constexpr const char* signature = "SPSS/PC+";
// Byte offsets within the main header; the last field ends at 88, which is mainHeaderMinimum.
constexpr int systemMissingAt = 64, compressionAt = 82, recordWidthAt = 84, caseCountAt = 86;
constexpr int64_t mainHeaderMinimum = 88;
constexpr int64_t descriptorBytes = 32;
constexpr int labelAreaOffset = 8;  // the label area starts 8 bytes into the labels record
constexpr int compressedCodeBias = 105;  // code c stands for the number c - 105

// The eight words after the first two (2 and 0): each record's position and length, little-endian
// 32-bit.
SpssDirectory readDirectory(const unsigned char* p) {
  SpssDirectory d;
  d.headerStart = le32(p + 8);
  d.headerLength = le32(p + 12);
  d.variablesStart = le32(p + 16);
  d.variablesLength = le32(p + 20);
  d.labelsStart = le32(p + 24);
  d.labelsLength = le32(p + 28);
  d.dataStart = le32(p + 32);
  d.dataLength = le32(p + 36);
  return d;
}

// Only the end is compared: start 100 with length 20 fits a 120-byte file but not a 119-byte one.
bool insideFile(int64_t start, int64_t length, int64_t fileSize) {
  return start + length <= fileSize;
}

}  // namespace

bool isSpssProduct(const unsigned char* header) {
  return std::memcmp(header + spssFamilyAt, "SPSS", 4) == 0 ||
         std::memcmp(header + spssSignatureAt, signature, 8) == 0;
}

bool hasSpssSignature(const unsigned char* head, size_t n) {
  // 256 + 35 = 291, where "SPSS/PC+" lies when the main header starts at its usual place.
  constexpr size_t usual = spssUsualHeaderStart + spssSignatureAt;
  if (n >= usual + 8 && std::memcmp(head + usual, signature, 8) == 0) return true;
  // Fewer than 40 bytes cannot hold the directory.
  if (n < spssDirectoryEnd || le32(head) != 2 || le32(head + 4) != 0) return false;
  uint64_t at = le32(head + 8);
  // Computed in 64 bits, so a header position near 2^32 cannot wrap when 43 is added.
  return at + spssSignatureAt + 8 <= n && isSpssProduct(head + at);
}

SpssParse parseSpssFile(std::FILE* f, int64_t fileSize, NewDataSet& out, int& labelsLeftOut) {
  labelsLeftOut = 0;
  std::array<unsigned char, spssDirectoryEnd> start;
  size_t got = 0;
  if (!readBytesAt(f, 0, start.data(), start.size(), got)) return SpssParse::ReadError;
  if (got < start.size()) return SpssParse::Invalid;
  const SpssDirectory dir = readDirectory(start.data());
  // dataStart must fit in int32_t because it is stored as one below; 88 header bytes are needed
  // for the fields read.
  if (!insideFile(dir.headerStart, dir.headerLength, fileSize) ||
      !insideFile(dir.variablesStart, dir.variablesLength, fileSize) ||
      !insideFile(dir.labelsStart, dir.labelsLength, fileSize) ||
      !insideFile(dir.dataStart, dir.dataLength, fileSize) || dir.dataStart > INT32_MAX ||
      dir.headerLength < mainHeaderMinimum)
    return SpssParse::Invalid;

  std::array<unsigned char, mainHeaderMinimum> header;
  if (!readBytesAt(f, dir.headerStart, header.data(), header.size(), got))
    return SpssParse::ReadError;
  if (got < header.size() || !isSpssProduct(header.data()))
    return SpssParse::Invalid;
  const int compression = le16(header.data() + compressionAt);
  const int width = le16(header.data() + recordWidthAt);
  if (compression > 1 || width < 1 || width > core::maxVariables) return SpssParse::Invalid;
  auto& d = out.dict;
  d.recordWidth = uint16_t(width);
  d.caseCount = le16(header.data() + caseCountAt);
  d.sourceFormat =
      compression == 1 ? core::SourceFormat::CompressedSpss : core::SourceFormat::SystemRows;
  d.dataStart = int32_t(dir.dataStart);
  d.sourceMissing = leDouble(header.data() + systemMissingAt);
  // Uncompressed rows must all lie in the file, counted in 64 bits; for example 100 cases of width
  // 3 need 2400 bytes from dataStart.
  if (compression == 0 &&
      !insideFile(dir.dataStart, int64_t(d.caseCount) * width * 8, fileSize))
    return SpssParse::Invalid;

  const int64_t descriptorsLength = descriptorBytes * width;
  if (dir.variablesLength < descriptorsLength) return SpssParse::Invalid;
  std::vector<unsigned char> descriptors(static_cast<size_t>(descriptorsLength));
  if (!readBytesAt(f, dir.variablesStart, descriptors.data(), descriptors.size(), got))
    return SpssParse::ReadError;
  if (got < descriptors.size()) return SpssParse::Invalid;

  // Label positions count from 1 at the label area. Variable labels are read
  // from its first read buffer and value labels a read buffer at a time, so a
  // label past that, or outside the file, is left out and counted.
  const int64_t labelBase = dir.labelsStart + labelAreaOffset;
  out.labelBase = int32_t(labelBase);
  const int64_t labelBytes = std::clamp<int64_t>(fileSize - labelBase, 0, core::readBufferSize);
  std::vector<unsigned char> labels(static_cast<size_t>(labelBytes));
  if (labelBytes > 0) {
    if (!readBytesAt(f, labelBase, labels.data(), labels.size(), got)) return SpssParse::ReadError;
    if (got < labels.size()) return SpssParse::Invalid;
  }

  int listed = 0;
  // Variables count from 1. A descriptor holds the value-label range at 0 and 4, the variable
  // label position at 8, decimals, width and type at 12 to 14, the name at 16 to 23 and the
  // missing value at 24.
  for (int v = 1; v <= width; ++v) {
    const unsigned char* p = descriptors.data() + descriptorBytes * (v - 1);
    auto& var = d.variables[v];
    var.labelsStart = les32(p);
    var.labelsEnd = les32(p + 4);
    const int64_t labelPosition = les32(p + 8);
    var.decimals = p[12];
    var.width = p[13];
    var.type = p[14];
    // Spaces and zero bytes are dropped wherever they stand in the name.
    for (int i = 16; i < 24; ++i)
      if (p[i] != ' ' && p[i] != 0) var.name += char(p[i]);
    var.missingValue = leDouble(p + 24);

    if (var.labelsStart != 0) {
      // The value-label range is turned into file positions; a range that is reversed, negative,
      // past the file or longer than one read buffer is cleared, so the variable has no value
      // labels.
      const int64_t first = labelBase + int64_t(var.labelsStart) - 1;
      const int64_t end = labelBase + int64_t(var.labelsEnd) - 2;
      if (var.labelsStart < 0 || var.labelsEnd < var.labelsStart || first > fileSize ||
          end > fileSize ||
          int64_t(var.labelsEnd) - var.labelsStart > int64_t(core::readBufferSize)) {
        var.labelsStart = var.labelsEnd = 0;
        ++labelsLeftOut;
      }
    }
    if (labelPosition != 0) {
      // The position points at a length byte and the text follows it. For example, with position 5
      // the length is labels[4]; if it is 10, the text is labels[5..14] and all of it must lie
      // within labelBytes.
      const size_t length =
          labelPosition > 0 && labelPosition <= labelBytes ? labels[size_t(labelPosition - 1)] : 0;
      if (labelPosition < 0 || labelPosition + int64_t(length) > labelBytes) ++labelsLeftOut;
      else d.labels[v].assign(reinterpret_cast<const char*>(labels.data() + labelPosition), length);
    }
    // Variables of width 0 take space in the record but are not listed, so variableCount can be
    // smaller than recordWidth.
    if (var.width != 0) d.browseOrder[++listed] = int16_t(v);
  }
  d.variableCount = int16_t(listed);
  return SpssParse::Ok;
}

bool openSpssFile(core::ProgramState& st, std::FILE* f, int64_t fileSize, const std::string& path,
                  const std::string& fileName) {
  auto built = makeNewDataSet();
  int labelsLeftOut = 0;
  switch (parseSpssFile(f, fileSize, *built, labelsLeftOut)) {
    case SpssParse::Ok: break;
    case SpssParse::Invalid:
      report::showErrorWindow(st, "Invalid format - Not a valid data file");
      return false;
    // readBytesAt left errno set, which reportFileError shows.
    case SpssParse::ReadError: reportFileError(st, errno); return false;
  }
  // When installing fails, nothing about the file is written to the report.
  if (!installDataSet(st, *built, path, fileName)) return false;
  reportSourceOpened(st, "This is a SPSS/PC+ system file",
                     labelsLeftOut > 0 ? "   " + std::to_string(labelsLeftOut) +
                                             " labels lie past 32 KB of labels: left out"
                                       : "");
  return true;
}

namespace {

// Makes `need` bytes from the buffer position available, refilling the buffer
// from the file when the next group crosses its end. False when the data end
// first, or the user gave up on a read error.
bool groupAvailable(core::ProgramState& st, int32_t need) {
  auto& d = st.data;
  if (d.bufferPosition + need <= d.bufferFilled) return true;
  // A short fill means an earlier read reached the end of the file, so there is nothing more to
  // fetch.
  if (d.bufferFilled < int32_t(d.readBuffer.size())) return false;  // the file ends here
  // The file position moves past the bytes already used, so the unused tail is read again at the
  // start of the buffer.
  d.bufferFilePosition += d.bufferPosition;
  d.bufferPosition = 0;
  size_t got = 0;
  while (!readBytesAt(d.source, d.bufferFilePosition, d.readBuffer.data(), d.readBuffer.size(),
                      got)) {
    if (userGivesUp(st, errno)) {
      st.abortFlag = true;
      d.bufferFilled = 0;
      return false;
    }
  }
  d.bufferFilled = int32_t(got);
  return need <= d.bufferFilled;
}

}  // namespace

void readCompressedCases(core::ProgramState& st) {
  auto& d = st.data;
  auto& b = d.block;
  const int width = d.dict.recordWidth;
  b.rowsFilled = 0;
  const int32_t wanted = std::min<int32_t>(core::blockRows, d.dict.caseCount - b.casesRead);
  if (wanted <= 0 || width == 0 || !d.source) {
    // Marking every case read stops the callers from asking again.
    if (width == 0 || !d.source) b.casesRead = d.dict.caseCount;
    return;
  }
  // Eight cases take exactly `width` groups, so a block starts on a group
  // boundary; codes after the last case of the file are ignored.
  int row = 1, v = 0;
  bool ended = false;
  // The loop stops as soon as the last value of the last wanted row has been placed.
  while (!(row == wanted && v == width) && row <= wanted) {
    if (!groupAvailable(st, 8)) {
      ended = true;
      break;
    }
    const unsigned char* codes =
        reinterpret_cast<const unsigned char*>(d.readBuffer.data()) + d.bufferPosition;
    // Each code 1 has a raw double in the eight-byte slots after the codes.
    const int32_t raw = int32_t(std::count(codes, codes + 8, 1));
    // A file cut inside a group still holds the values before the cut.
    int32_t rawLeft = raw;
    if (!groupAvailable(st, 8 + 8 * raw)) {
      ended = true;
      if (st.abortFlag) break;
      // Only the whole doubles that arrived are used; for example, 21 bytes left give (21 - 8) / 8
      // = 1.
      rawLeft = std::max<int32_t>(0, (d.bufferFilled - d.bufferPosition - 8) / 8);
    }
    // The refill may have moved the group to the start of the buffer, so the pointers are taken
    // again.
    codes = reinterpret_cast<const unsigned char*>(d.readBuffer.data()) + d.bufferPosition;
    const char* values = d.readBuffer.data() + d.bufferPosition + 8;
    for (int i = 0; i < 8; ++i) {
      // A full row moves on to the next row only when another value comes, so after the final
      // value v stays equal to width.
      if (v == width) {
        ++row;
        v = 0;
      }
      const unsigned char c = codes[i];
      if (c == 1 && rawLeft == 0) break;  // only where the file ends
      ++v;
      // Code 0 is left as system missing; other codes give c - 105, so 106 gives 1 and 100 gives
      // -5.
      double value = core::systemMissing;
      if (c == 1) {
        std::memcpy(&value, values, 8);
        values += 8;
        --rawLeft;
      } else if (c != 0) {
        value = double(int(c) - compressedCodeBias);
      }
      // Values past the wanted rows, from the rest of the last group, are dropped.
      if (row <= wanted) b.slot(row, v) = value;
    }
    if (ended) break;
    // The position moves past the group only when it was read whole.
    d.bufferPosition += 8 + 8 * raw;
  }
  // A row counts only when all its values were placed; ending at row 3 with 2 of 5 values placed
  // gives 2 complete rows.
  int32_t complete = std::min<int32_t>(v == width ? row : row - 1, wanted);
  b.rowsFilled = uint16_t(complete);
  b.casesRead += complete;
  // A cut after the cases wanted (the group of the last one) loses nothing.
  if (ended && complete < wanted) b.sourceEnded = true;
}

}  // namespace data
