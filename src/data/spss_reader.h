// SPSS/PC+ system files: the dictionary from the file's records, the
// compressed case reader (uncompressed data are read as system rows).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/program_state.h"
#include "data/new_data_set.h"

namespace data {

// The start of a system file: a directory of four records (main header,
// variable descriptors, labels, data), each a 32-bit position and length.
struct SpssDirectory {
  int64_t headerStart = 0, headerLength = 0;
  int64_t variablesStart = 0, variablesLength = 0;
  int64_t labelsStart = 0, labelsLength = 0;
  int64_t dataStart = 0, dataLength = 0;
};

inline constexpr size_t spssDirectoryEnd = 40;
inline constexpr int spssUsualHeaderStart = 256;
// Within the main header: the product text starts at 2; every product of the
// family writes "SPSS" at 4 ("PCSPSS SYSTEM FILE. ...", "DESPSS/PC+ System
// File ..."), the usual one also "SPSS/PC+" at 35.
inline constexpr int spssFamilyAt = 4, spssSignatureAt = 35;

// Whether the main header at `header` (at least 43 bytes) names a product of
// the family.
bool isSpssProduct(const unsigned char* header);

// True when the first `n` bytes of a file hold "SPSS/PC+" at bytes 291 to
// 298, or begin with the directory's words 2 and 0 and name a main header
// (within the `n` bytes) of a product of the family.
bool hasSpssSignature(const unsigned char* head, size_t n);

enum class SpssParse { Ok, Invalid, ReadError };

// Builds the dictionary, the variable labels and the data position of the
// system file `f` of `fileSize` bytes, reading through its directory.
// Invalid: a record outside the file, no product of the family in the main header, a
// compression word other than 0 and 1, no variables or more than 500,
// uncompressed data cut short. A variable label beyond the first read buffer
// of the label area, or value labels spanning more than one or lying outside
// the file, are left out and counted in `labelsLeftOut`.
// ReadError leaves errno set.
SpssParse parseSpssFile(std::FILE* f, int64_t fileSize, NewDataSet& out, int& labelsLeftOut);

// Opens the system file at `path` (already open as `f`) as the data set and
// writes the kind of file and the summary to the report. On failure the error
// window has said why and the previous data set is untouched.
bool openSpssFile(core::ProgramState& st, std::FILE* f, int64_t fileSize, const std::string& path,
                  const std::string& fileName);

// The case reader of compressed sources: up to 8 further cases, decoded from
// the read buffer that the rewind filled at the start of the data; the buffer
// is refilled as the groups use it up.
void readCompressedCases(core::ProgramState& st);

}  // namespace data
