#include "app/option_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "report/io_errors.h"
#include "screen/screen.h"
#include "ui/menu_bar.h"

namespace app {

std::string optionFilePath(const core::ProgramState& st) {
  return st.programDirectory + "ORDINEX.DEF";
}

void closeOptionFile(core::ProgramState& st) {
  if (st.optionFile) std::fclose(st.optionFile);
  st.optionFile = nullptr;
}

int loadOptionSet(core::ProgramState& st) {
  closeOptionFile(st);
  errno = 0;
  st.optionFile = std::fopen(optionFilePath(st).c_str(), "r+b");
  if (!st.optionFile) {
    report::checkIo(st, report::ioCodeFromErrno(errno ? errno : ENOENT));
    return 103;  // the read from a file that is not open fails
  }
  auto* bytes = reinterpret_cast<unsigned char*>(&st.options);
  size_t n = std::fread(bytes, 1, sizeof(core::OptionSet), st.optionFile);
  if (n < sizeof(core::OptionSet)) return 100;  // short file: the bytes read stay
  return 0;
}

void saveOptionSet(core::ProgramState& st) {
  closeOptionFile(st);
  errno = 0;
  // Re-open the existing file for update; the program never creates it.
  st.optionFile = std::fopen(optionFilePath(st).c_str(), "r+b");
  int code = 0;
  if (!st.optionFile) {
    int e = errno;
    // A missing file: the write that follows fails on a file that is not open.
    code = (e == ENOENT || e == 0) ? 103 : report::ioCodeFromErrno(e);
  } else {
    std::rewind(st.optionFile);
    size_t n = std::fwrite(&st.options, 1, sizeof(core::OptionSet), st.optionFile);
    if (n != sizeof(core::OptionSet) || std::fflush(st.optionFile) != 0)
      code = report::ioCodeFromErrno(errno);
  }
  report::checkIo(st, code);
  auto& s = st.screen;
  screen::openBox(s, 7, 7, 28, 9, s.colours.menuHotFg, s.colours.menuBg, 1);
  screen::writeString(s, 9, 8, screen::attr(s.colours.menuFg, s.colours.menuBg),
                      "Options file saved");
  screen::delay(s, 400);
  screen::closeBox(s);
  ui::restoreMenuScreen(st);
}

}  // namespace app
