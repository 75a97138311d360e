// The temporary system file ORDINEX.TMP: rows of little-endian doubles, case k
// variable i at byte ((k - 1) * recordWidth + (i - 1)) * 8 from dataStart.
#pragma once
#include <bit>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/program_state.h"

namespace data {

static_assert(std::endian::native == std::endian::little, "system rows are little-endian doubles");

inline constexpr const char* systemFileName = "ORDINEX.TMP";

// The case reader of system-row sources: up to 8 cases into the case block;
// with `inPlace`, the cases are left where the read-ahead put them in the
// read buffer and their first record returned (nullptr when none was read).
const char* readSystemRows(core::ProgramState& st, bool inPlace = false);

// Opens a file for reading through a stream buffer of `bufferBytes` that
// `buffer` then owns; it must outlive the stream. Null (errno set) on failure.
std::FILE* openBufferedSource(const std::string& path, std::unique_ptr<char[]>& buffer,
                              size_t bufferBytes = size_t(1) << 18);

// Opens a system-row file as the data source, unbuffered (see readSystemRows).
// False (errno set) when it cannot be opened.
bool openSystemRowSource(core::ProgramState& st, const std::string& path);

// Writes doubles to a new system file through a buffer.
// The buffer is not cleared, and at 1 MiB it comes in one large page: its
// first touch is one page fault, where 256 KiB in small pages were 64.
struct SystemFileWriter {
  static constexpr size_t capacity = 131072;  // values: 1 MiB
  int fd = -1;
  std::unique_ptr<double[]> buffer = std::make_unique_for_overwrite<double[]>(capacity);
  size_t used = 0;
};

// Creates (or truncates) the file; on failure shows the error window, false.
bool createSystemFile(core::ProgramState& st, SystemFileWriter& w, const std::string& path);
// Writes out the buffer. A failed write is shown in the error window and tried
// again; false when the user gave up with Escape.
bool flushSystemFile(core::ProgramState& st, SystemFileWriter& w);
inline bool writeSystemValue(core::ProgramState& st, SystemFileWriter& w, double v) {
  w.buffer[w.used++] = v;
  return w.used < w.capacity || flushSystemFile(st, w);
}
// Writes n values after those buffered: a long run goes straight to the file.
// False when the user gave up with Escape.
bool writeSystemValues(core::ProgramState& st, SystemFileWriter& w, const double* values, size_t n);
// Flushes and closes; false when the data did not all reach the file.
bool closeSystemFile(core::ProgramState& st, SystemFileWriter& w);
// Closes without caring for the data (the file is about to be deleted).
void abandonSystemFile(SystemFileWriter& w);

}  // namespace data
