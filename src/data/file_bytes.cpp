/*
 * Seeks a stdio stream with 64-bit fseeko and reads a run of bytes. Seek and read failures become
 * false with errno set.
 */
#include "data/file_bytes.h"

#include <sys/types.h>

#include <cerrno>

namespace data {

bool readBytesAt(std::FILE* f, int64_t offset, void* to, size_t n, size_t& got) {
  got = 0;
  errno = 0;
  // A negative offset fails like a seek error, with EINVAL.
  if (offset < 0 || fseeko(f, off_t(offset), SEEK_SET) != 0) {
    if (errno == 0) errno = EINVAL;
    return false;
  }
  got = std::fread(to, 1, n, f);
  if (std::ferror(f)) {
    std::clearerr(f);
    if (errno == 0) errno = EIO;
    return false;
  }
  return true;
}

}  // namespace data
