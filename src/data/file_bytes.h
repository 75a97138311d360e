// Little-endian fields of binary data files, and reads at a file offset.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace data {

inline uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline int16_t les16(const unsigned char* p) { return int16_t(le16(p)); }
inline uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t les32(const unsigned char* p) { return int32_t(le32(p)); }
inline double leDouble(const unsigned char* p) {
  double d;
  std::memcpy(&d, p, 8);  // the host is little-endian (see system_file.h)
  return d;
}

// Reads up to n bytes at `offset` into `to`; `got` tells how many arrived
// (fewer at the end of the file). False, with errno set, when the file could
// not be read.
bool readBytesAt(std::FILE* f, int64_t offset, void* to, size_t n, size_t& got);

}  // namespace data
