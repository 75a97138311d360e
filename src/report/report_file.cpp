#include "report/report_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/cp437.h"
#include "report/io_errors.h"

namespace report {

void closeReportFile(core::ProgramState& st) {
  auto& r = st.report;
  if (r.file && r.fileReturnPending) std::fputc('\r', r.file);
  r.fileReturnPending = false;
  if (r.file && !r.fileIsStdout) std::fclose(r.file);
  if (r.file && r.fileIsStdout) std::fflush(r.file);
  r.file = nullptr;
  r.fileIsStdout = false;
  r.fileDiscarded = false;
}

std::string reportBackupName(const std::string& hostName) {
  std::filesystem::path p(hostName);
  p.replace_extension(".BAK");
  return p.string();
}

namespace {

// Moves a non-empty previous report aside; an empty one is not worth a backup
// and would only replace a better one. Returns the host error number, 0 on success.
int keepPreviousReport(const std::string& hostName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(hostName, ec)) return 0;
  if (std::filesystem::file_size(hostName, ec) == 0 || ec) return 0;
  const std::string backup = reportBackupName(hostName);
  // A report named like its own backup has nowhere to go.
  if (backup == hostName) return 0;
  errno = 0;
  if (std::rename(hostName.c_str(), backup.c_str()) != 0) return errno ? errno : EIO;
  return 0;
}

}  // namespace

int openReportFile(core::ProgramState& st, const std::string& name) {
  closeReportFile(st);
  auto& r = st.report;
  if (name.empty()) {
    if (st.headless) {
      r.file = stdout;
      r.fileIsStdout = true;
    } else {
      r.fileDiscarded = true;
    }
    return 0;
  }
  const std::string hostName = platform::toHostText(name);
  if (int err = keepPreviousReport(hostName)) return ioCodeFromErrno(err);
  errno = 0;
  r.file = std::fopen(hostName.c_str(), "wb");
  if (!r.file) return ioCodeFromErrno(errno ? errno : EIO);
  // Unbuffered: every line is on disk once written, and a failed write leaves
  // nothing behind in a buffer to come out twice on the retry.
  std::setvbuf(r.file, nullptr, _IONBF, 0);
  return 0;
}

int writeReportFileText(core::ProgramState& st, std::string_view text, size_t& written) {
  auto& r = st.report;
  written = 0;
  if (r.fileDiscarded) {
    written = text.size();
    return 0;
  }
  if (!r.file) return 103;
  errno = 0;
  size_t n = std::fwrite(text.data(), 1, text.size(), r.file);
  written = n;
  int err = n == text.size() ? 0 : (errno ? errno : EIO);
  if (std::fflush(r.file) != 0 && err == 0) err = errno ? errno : EIO;
  std::clearerr(r.file);
  return ioCodeFromErrno(err);
}

std::string hostReportText(std::string_view text, bool& returnPending) {
  if (text.empty()) return "";
  std::string line;
  line.reserve(text.size() + 1);
  if (returnPending && text[0] != '\n') line += '\r';
  returnPending = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      line += text[i];
    } else if (i + 1 == text.size()) {
      returnPending = true;
    } else if (text[i + 1] != '\n') {
      line += '\r';
    }
  }
  return platform::toHostText(line);
}

}  // namespace report
