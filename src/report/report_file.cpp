#include "report/report_file.h"

#include <cerrno>

#include "report/io_errors.h"

namespace report {

void closeReportFile(core::ProgramState& st) {
  auto& r = st.report;
  if (r.file && !r.fileIsStdout) std::fclose(r.file);
  if (r.file && r.fileIsStdout) std::fflush(r.file);
  r.file = nullptr;
  r.fileIsStdout = false;
}

int openReportFile(core::ProgramState& st, const std::string& name) {
  closeReportFile(st);
  auto& r = st.report;
  if (name.empty()) {
    if (st.headless) {
      r.file = stdout;
      r.fileIsStdout = true;
    }
    return 0;
  }
  errno = 0;
  r.file = std::fopen(name.c_str(), "wb");
  return r.file ? 0 : ioCodeFromErrno(errno);
}

}  // namespace report
