#include "data/io_retry.h"

#include <sys/types.h>

#include <cerrno>
#include <cstdio>

#include "report/io_errors.h"
#include "screen/screen.h"

namespace data {

namespace {
constexpr int diskReadError = 100;
constexpr int accessDenied = 5;
}

bool userGivesUp(core::ProgramState& st, int err) {
  reportFileError(st, err);
  return st.lastErrorKey == screen::key::Escape;
}

size_t readSourceBlock(core::ProgramState& st, int64_t position, size_t n) {
  auto& d = st.data;
  // Blocks follow one another from the rewind; only a retry seeks back.
  for (bool retry = false;; retry = true) {
    errno = 0;
    if (!retry || fseeko(d.source, off_t(position), SEEK_SET) == 0) {
      // The case loop reads a block at a time on one thread: no stream lock.
      size_t got = fread_unlocked(d.readBuffer.data(), 1, n, d.source);
      if (!ferror_unlocked(d.source)) return got;
    }
    std::clearerr(d.source);
    if (userGivesUp(st, errno)) {
      st.abortFlag = true;
      return 0;
    }
  }
}

void reportFileError(core::ProgramState& st, int err) {
  int code = err == 0 ? diskReadError : report::ioCodeFromErrno(err);
  if (code == accessDenied) {
    // The shared texts have none for this host's permission errors.
    st.ioResult = code;
    report::showErrorWindow(st, "Access denied");
    return;
  }
  report::checkIo(st, code);
}

}  // namespace data
