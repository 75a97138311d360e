/*
 * Opens a data file by reading its first buffer of bytes, recognising its kind from a signature or
 * its name, and handing the stream to the reader for that kind. The reader builds the data set and
 * reports any refusal. The stream is closed here once the reader returns, whatever the outcome.
 */
#include "data/open_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/dbase_reader.h"
#include "data/io_retry.h"
#include "data/readstat_reader.h"
#include "data/spss_reader.h"
#include "data/text_reader.h"
#include "platform/cp437.h"
#include "report/io_errors.h"
#include "report/text_ops.h"

namespace data {

namespace {

constexpr const char* invalidFormat = "Invalid format - Not a valid data file";

// Only '/' separates directories; a path without one is its own base name.
std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

DataFileKind recogniseDataFile(const char* head, size_t size, const std::string& name) {
  if (hasSpssSignature(reinterpret_cast<const unsigned char*>(head), size))
    return DataFileKind::SpssSystem;
  if (readStatFormatOf(name) != ReadStatFormat::None) return DataFileKind::ReadStat;
  // The last extension decides: "sales.data.dbf" is a table.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return DataFileKind::Unknown;
  // Upper-cased and compared as a prefix, so ".wk1", ".WKS" and ".Dat2" all match.
  const std::string ext = report::toUpperAscii(name.substr(dot));
  auto is = [&](const char* kind) { return ext.rfind(kind, 0) == 0; };
  if (is(".DAT") || is(".CSV") || is(".TXT")) return DataFileKind::Text;
  if (is(".DBF")) return DataFileKind::Dbase;
  if (is(".WK")) return DataFileKind::Lotus;
  return DataFileKind::Unknown;
}

bool looksBinary(const char* head, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    unsigned char c = static_cast<unsigned char>(head[i]);
    // Form feed and 0x1A pass as well as tab and line ends; 0x7F and every byte of 0x80 and above
    // never count as binary.
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A) return true;
  }
  return false;
}

bool openDataFile(core::ProgramState& st, const std::string& path,
                  const LotusRangePrompt& askRange) {
  // Opened by its host name; reported and shown in the console's characters.
  std::string name = platform::fromHostName(baseName(path));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    reportFileError(st, errno);
    return false;
  }
  struct stat sb {};
  // When fstat fails, sb stays zeroed, so S_ISDIR is false and fstat's errno is reported.
  if (fstat(fileno(f), &sb) != 0 || S_ISDIR(sb.st_mode)) {
    reportFileError(st, S_ISDIR(sb.st_mode) ? EISDIR : errno);
    std::fclose(f);
    return false;
  }
  auto& buffer = st.data.readBuffer;
  // Only the first buffer of bytes is read; got may be short, or 0 for an empty file, and
  // recognition works on those bytes alone.
  size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
  if (std::ferror(f)) {
    reportFileError(st, errno);
    std::fclose(f);
    return false;
  }
  const int64_t size = int64_t(sb.st_size);
  const auto* head = reinterpret_cast<const unsigned char*>(buffer.data());
  bool opened = false;
  switch (recogniseDataFile(buffer.data(), got, name)) {
    case DataFileKind::Text:
      // Only the Text kind is checked for control bytes.
      if (looksBinary(buffer.data(), got)) report::showErrorWindow(st, invalidFormat);
      else opened = translateTextFile(st, f, name);
      break;
    case DataFileKind::SpssSystem: opened = openSpssFile(st, f, size, path, name); break;
    case DataFileKind::Dbase: opened = openDbaseFile(st, head, got, size, path, name); break;
    case DataFileKind::Lotus: opened = openLotusFile(st, f, size, path, name, askRange); break;
    case DataFileKind::ReadStat:
      opened = openReadStatFile(st, path, readStatFormatOf(name), name);
      break;
    case DataFileKind::Unknown: report::showErrorWindow(st, invalidFormat); break;
  }
  std::fclose(f);
  return opened;
}

}  // namespace data
