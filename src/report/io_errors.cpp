/*
 * Maps host errno values to the program's I/O result codes, turns those codes into fixed texts,
 * and shows them in a framed alert window. checkIo records the code in ioResult and, on a non-zero
 * code, opens that window. The window blocks on a key, stores it, then closes its box, so the
 * screen underneath comes back.
 */
#include "report/io_errors.h"

#include <cerrno>

#include "screen/screen.h"

namespace report {

int ioCodeFromErrno(int err) {
  switch (err) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM: return 5;
    case EBADF: return 103;
    case ENOSPC:
    case EDQUOT: return 101;
    case EROFS: return 150;
    case ENXIO:
    case EPIPE:
    case ENODEV: return 160;
    // An error with no mapping passes through unchanged, so ioErrorText shows it as "I/O Error
    // #n".
    default: return err;
  }
}

std::string ioErrorText(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Path not found";
    case 4: return "Too many open files";
    case 15: return "Invalid drive number";
    case 100: return "Disk read error";
    case 101: return "Disk full - Press <ESC>";
    case 103: return "File not open";
    case 150: return "Disk is write-protected";
    case 152: return "Drive not ready";
    case 160: return "Device not ready";
    default: return "I/O Error #" + std::to_string(code);
  }
}

void checkIo(core::ProgramState& st, int code) {
  st.ioResult = code;
  if (code != 0) showErrorWindow(st, ioErrorText(code));
}

void showErrorWindow(core::ProgramState& st, const std::string& text) {
  auto& s = st.screen;
  int len = int(text.size());
  // Centres the box on 78 columns: a 20-character text gives x = 29, a box from 29 to 52 and the
  // text in 31..50.
  int x = (78 - len) / 2;
  screen::openBox(s, x, 10, x + len + 3, 12, s.colours.alertFg, s.colours.alertBg, 2);
  screen::writeString(s, x + 2, 11, screen::attr(s.colours.alertFg, s.colours.alertBg), text);
  if (st.options.beepOnError) screen::beep(s, 900, 100);
  int k = screen::readKey(s);
  st.lastErrorKey = uint8_t(k < 128 ? k : 0);
  screen::closeBox(s);
}

}  // namespace report
