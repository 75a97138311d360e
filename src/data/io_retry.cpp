#include "data/io_retry.h"

#include "report/io_errors.h"
#include "screen/screen.h"

namespace data {

namespace {
constexpr int diskReadError = 100;
}

bool userGivesUp(core::ProgramState& st, int err) {
  reportFileError(st, err);
  return st.lastErrorKey == screen::key::Escape;
}

void reportFileError(core::ProgramState& st, int err) {
  int code = err == 0 ? diskReadError : report::ioCodeFromErrno(err);
  report::checkIo(st, code);
}

}  // namespace data
