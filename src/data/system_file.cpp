#include "data/system_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "data/io_retry.h"

namespace data {

std::FILE* openBufferedSource(const std::string& path, std::unique_ptr<char[]>& buffer,
                              size_t bufferBytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  auto own = std::make_unique_for_overwrite<char[]>(bufferBytes);
  if (std::setvbuf(f, own.get(), _IOFBF, bufferBytes) == 0) buffer = std::move(own);
  return f;
}

bool openSystemRowSource(core::ProgramState& st, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // Unbuffered: readSystemRows reads whole blocks of records ahead into the
  // read buffer, which the C library then fills straight from the file.
  std::setvbuf(f, nullptr, _IONBF, 0);
  struct stat sb {};
  st.data.sourceSize = fstat(fileno(f), &sb) == 0 ? int64_t(sb.st_size) : 0;
  st.data.source = f;
  st.data.sourceStreamBuffer.reset();
  st.data.sourcePath = path;
  return true;
}

const char* readSystemRows(core::ProgramState& st, bool inPlace) {
  auto& d = st.data;
  auto& b = d.block;
  b.rowsFilled = 0;
  const size_t recordBytes = size_t(d.dict.recordWidth) * 8;
  if (recordBytes == 0 || !d.source) {
    b.casesRead = d.dict.caseCount;
    return nullptr;
  }
  int32_t wanted = std::min<int32_t>(core::blockRows, d.dict.caseCount - b.casesRead);
  if (wanted <= 0) return nullptr;
  if (b.casesRead < b.aheadFirstCase || b.casesRead >= b.aheadFirstCase + b.aheadCases) {
    // Whole blocks of records at a time, so a block never straddles two reads.
    const int64_t fit = int64_t(d.readBuffer.size() / recordBytes) / core::blockRows * core::blockRows;
    const int64_t want = std::min<int64_t>(fit, d.dict.caseCount - b.casesRead);
    const int64_t position = d.dict.dataStart + int64_t(b.casesRead) * int64_t(recordBytes);
    b.aheadFirstCase = b.casesRead;
    b.aheadCases = int32_t(readSourceBlock(st, position, size_t(want) * recordBytes) / recordBytes);
  }
  const int32_t rows = std::min(wanted, b.aheadFirstCase + b.aheadCases - b.casesRead);
  const char* from = d.readBuffer.data() + size_t(b.casesRead - b.aheadFirstCase) * recordBytes;
  if (!inPlace) {
    // Value by value: records are mostly a few values, where a call of memcpy
    // would cost more than the copy.
    const int width = d.dict.recordWidth;
    for (int32_t q = 0; q < rows; ++q) {
      double* row = &b.slot(q + 1, 1);
      const char* record = from + size_t(q) * recordBytes;
      for (int v = 0; v < width; ++v) std::memcpy(row + v, record + size_t(v) * 8, 8);
    }
  }
  b.rowsFilled = uint16_t(std::max(rows, 0));
  b.casesRead += b.rowsFilled;
  // The file holds fewer cases than the dictionary says.
  if (rows < wanted) b.sourceEnded = true;
  return rows > 0 ? from : nullptr;
}

bool createSystemFile(core::ProgramState& st, SystemFileWriter& w, const std::string& path) {
  w.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  w.used = 0;
  if (w.fd < 0) {
    reportFileError(st, errno);
    return false;
  }
  return true;
}

namespace {

// Writes the bytes whole; a failed write is shown and tried again.
bool writeWhole(core::ProgramState& st, int fd, const char* p, size_t left) {
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n > 0) {
      p += n;
      left -= size_t(n);
      continue;
    }
    int err = n == 0 ? ENOSPC : errno;
    if (err == EINTR) continue;
    if (userGivesUp(st, err)) return false;
  }
  return true;
}

}  // namespace

bool flushSystemFile(core::ProgramState& st, SystemFileWriter& w) {
  if (!writeWhole(st, w.fd, reinterpret_cast<const char*>(w.buffer.get()),
                  w.used * sizeof(double)))
    return false;
  w.used = 0;
  return true;
}

bool writeSystemValues(core::ProgramState& st, SystemFileWriter& w, const double* values,
                       size_t n) {
  const size_t capacity = w.capacity;
  // No use copying a long run through the buffer: a write of 64 KiB or more
  // costs the kernel's copy alone, which the buffer's copy would only add to.
  if (n >= capacity / 16)
    return flushSystemFile(st, w) &&
           writeWhole(st, w.fd, reinterpret_cast<const char*>(values), n * sizeof(double));
  size_t first = std::min(n, capacity - w.used);
  std::copy(values, values + first, w.buffer.get() + w.used);
  w.used += first;
  if (w.used < capacity) return true;
  if (!flushSystemFile(st, w)) return false;
  std::copy(values + first, values + n, w.buffer.get());
  w.used = n - first;
  return true;
}

bool closeSystemFile(core::ProgramState& st, SystemFileWriter& w) {
  bool ok = flushSystemFile(st, w);
  if (::close(w.fd) != 0 && ok) {
    reportFileError(st, errno);
    ok = false;
  }
  w.fd = -1;
  return ok;
}

void abandonSystemFile(SystemFileWriter& w) {
  if (w.fd >= 0) ::close(w.fd);
  w.fd = -1;
  w.used = 0;
}

}  // namespace data
