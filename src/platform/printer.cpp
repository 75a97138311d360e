/*
 * Maps device names to host paths and drives an open port as a plain file descriptor.
 * openPrinterPort replaces any descriptor already held, writePrinterByte sends one byte at a time,
 * and printerStatusByte polls for writability to answer ready, busy or error. The caller owns fd,
 * and -1 marks it closed.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace platform {

std::string printerPortPath(const std::string& deviceName) {
  if (deviceName.size() != 4) return "";
  std::string kind = deviceName.substr(0, 3);
  char n = deviceName[3];
  int maxN = kind == "LPT" ? 3 : kind == "COM" ? 2 : 0;
  // "LPT2" passes since '2' lies in '1'..'3'; "COM3" fails since COM allows 2; any other prefix
  // gets 0, so every digit is rejected.
  if (n < '1' || n > '0' + maxN) return "";
  std::string var = "ORDINEX_" + deviceName;
  if (const char* p = std::getenv(var.c_str()); p && *p) return p;
  // Ports count from 1 and device files from 0: "LPT2" without its variable gives "/dev/lp1".
  return (kind == "LPT" ? "/dev/lp" : "/dev/ttyS") + std::string(1, char(n - 1));
}

bool printerPortPresent(int n) {
  if (n < 1 || n > 3) return false;
  std::string path = printerPortPath("LPT" + std::to_string(n));
  return access(path.c_str(), W_OK) == 0;
}

int openPrinterPort(const std::string& path, int& fd) {
  closePrinterPort(fd);
  // A reader that goes away must give a write error, not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  // Non-blocking open: a pipe without a reader fails at once (ENXIO).
  int f = open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
  // A failure with errno left at 0 still returns nonzero, so it cannot read as success.
  if (f < 0) return errno ? errno : EIO;
  int flags = fcntl(f, F_GETFL);
  // Blocking is restored after the open, so a write waits on a slow reader instead of failing with
  // EAGAIN.
  if (flags >= 0) fcntl(f, F_SETFL, flags & ~O_NONBLOCK);
  fd = f;
  return 0;
}

void closePrinterPort(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

int writePrinterByte(int fd, uint8_t c) {
  if (fd < 0) return EBADF;
  for (;;) {
    ssize_t n = write(fd, &c, 1);
    if (n == 1) return 0;
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? errno : EIO;
  }
}

uint8_t printerStatusByte(int fd) {
  if (fd < 0) return printerErrorByte;
  pollfd p{fd, POLLOUT, 0};
  int r = poll(&p, 1, 20);
  // An interrupted poll counts as busy, so the caller simply asks again.
  if (r < 0) return errno == EINTR ? printerBusyByte : printerErrorByte;
  if (r == 0) return printerBusyByte;
  if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return printerErrorByte;
  return printerReadyByte;
}

}  // namespace platform
