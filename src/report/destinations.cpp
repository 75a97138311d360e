#include "report/destinations.h"

#include <cerrno>

#include "platform/printer.h"
#include "report/compact_coding.h"
#include "report/io_errors.h"
#include "report/report_file.h"
#include "screen/screen.h"

namespace report {

namespace {

void newLine(core::ScreenState& s) {
  s.cursorX = 1;
  if (s.cursorY >= s.windowBottom)
    screen::scrollUp(s, 1, s.windowTop, 80, s.windowBottom, s.textAttr);
  else
    ++s.cursorY;
}

void putChar(core::ScreenState& s, char c) {
  if (c == '\r') {
    s.cursorX = 1;
  } else if (c == '\n') {
    int x = s.cursorX;
    newLine(s);
    s.cursorX = x;
  } else {
    screen::writeString(s, s.cursorX, s.cursorY, s.textAttr, std::string(1, c));
    ++s.cursorX;
  }
}

// Opens the port last named and sends the initialisation string; returns the
// first failure's I/O code.
int openPort(core::ProgramState& st) {
  auto& r = st.report;
  if (r.printerPath.empty()) return 160;
  if (int err = platform::openPrinterPort(r.printerPath, r.printerFd)) return ioCodeFromErrno(err);
  for (char c : expandPrinterInit(st.options.printerInit.str()))
    if (int err = platform::writePrinterByte(r.printerFd, uint8_t(c))) return ioCodeFromErrno(err);
  return 0;
}

}  // namespace

void sendToScreen(core::ProgramState& st, const std::string& text, bool endLine) {
  auto& s = st.screen;
  if (s.cursorY < s.windowTop) s.cursorY = s.windowTop;
  if (s.cursorY > s.windowBottom) s.cursorY = s.windowBottom;
  if (s.cursorX < 1) s.cursorX = 1;
  const size_t n = text.size();
  if (s.cursorX + int(n) < 80) {
    for (char c : text) putChar(s, c);
  } else {
    // Column 80 is never written: the rest of the screen line is dropped, but a
    // CR LF pair still ends it.
    for (size_t i = 0; i < n; ++i) {
      if (s.cursorX < 80 || (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n'))
        putChar(s, text[i]);
    }
  }
  if (endLine) newLine(s);
}

void sendToFile(core::ProgramState& st, const std::string& text) {
  if (!st.options.outputToDisk) return;
  // The compact file is the program's own format and keeps its bytes; the
  // plain one is host text.
  const std::string t = st.compressedReportFile
                            ? compressReportLine(text)
                            : hostReportText(text, st.report.fileReturnPending);
  // A retry writes only what is still missing, so a line cut short by a full
  // disk is not left in the file twice.
  size_t done = 0;
  while (st.options.outputToDisk) {
    size_t written = 0;
    checkIo(st, writeReportFileText(st, std::string_view(t).substr(done), written));
    done += written;
    if (st.ioResult != 0 && st.lastErrorKey == 27) st.options.outputToDisk = 0;
    if (st.ioResult == 0) break;
  }
}

void sendToPrinter(core::ProgramState& st, const std::string& text) {
  while (st.options.outputToPrinter) {
    bool asked = checkPrinter(st);
    if (st.ioResult == 0) {
      for (char c : text) {
        if (c == '\n' && !st.options.printerLineFeed) continue;
        checkIo(st, ioCodeFromErrno(platform::writePrinterByte(st.report.printerFd, uint8_t(c))));
        if (st.ioResult != 0) {
          if (st.lastErrorKey == 27) st.options.outputToPrinter = 0;
          break;
        }
      }
    } else if (asked && st.lastErrorKey == 27) {
      // Only the answer to this check counts: a busy printer shows no window.
      st.options.outputToPrinter = 0;
    }
    if (st.ioResult == 0) break;
  }
}

std::string printerDeviceName(int device) {
  static const char* const names[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2"};
  if (device < 31 || device > 35) return "";
  return names[device - 31];
}

void openPrinter(core::ProgramState& st, int device) {
  closePrinter(st);
  st.report.printerPath = platform::printerPortPath(printerDeviceName(device));
  // A port that cannot be opened shows at the first print as "Printer not ready".
  st.ioResult = openPort(st);
}

void closePrinter(core::ProgramState& st) { platform::closePrinterPort(st.report.printerFd); }

void formFeedPrinter(core::ProgramState& st) { sendToPrinter(st, "\f"); }

std::string expandPrinterInit(const std::string& init) {
  std::string out;
  const size_t n = init.size();
  for (size_t i = 0; i < n; ++i) {
    if (init[i] != '<') {
      out += init[i];
      continue;
    }
    size_t j = i + 1;
    std::string digits;
    while (j < n && j <= i + 4 && init[j] != '>') digits += init[j++];
    bool valid = !digits.empty();
    int value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') valid = false;
      else value = value * 10 + (c - '0');
    }
    if (valid) out += char(value % 256);
    // Past the ">" (or past a fifth character, which is lost).
    i = j;
  }
  return out;
}

int decodePrinterStatus(uint8_t s) {
  if ((s & 0xB8) == 0x90) return 0;
  if (s & 0x20) return 1;
  if (!(s & 0x10)) return 2;
  if (!(s & 0x80)) return 3;
  return 4;
}

int printerStatus(core::ProgramState& st) {
  auto& r = st.report;
  if (r.printerStatusHook) return decodePrinterStatus(r.printerStatusHook(st.options.printerDevice - 31));
  // A port that could not be opened is tried again, so a printer switched on
  // later is found on the retry.
  if (r.printerFd < 0) openPort(st);
  return decodePrinterStatus(platform::printerStatusByte(r.printerFd));
}

bool printerReady(core::ProgramState& st) { return printerStatus(st) == 0; }

bool checkPrinter(core::ProgramState& st) {
  st.ioResult = printerStatus(st);
  switch (st.ioResult) {
    case 1: showErrorWindow(st, "No paper"); return true;
    case 2: showErrorWindow(st, "Put the printer on line and press <RETURN>"); return true;
    case 4:
      if (printerReady(st)) return false;
      showErrorWindow(st, "Printer not ready - Press <ESC> or <RETURN>");
      return true;
    default: return false;
  }
}

bool printerPortPresent(int n) { return platform::printerPortPresent(n); }

}  // namespace report
