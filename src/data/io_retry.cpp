#include "data/io_retry.h"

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
