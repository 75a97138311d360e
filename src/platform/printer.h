// Printer ports: LPT1..LPT3 (and COM1, COM2) map to host paths; the program
// writes them byte by byte and asks for a status byte laid out like a parallel
// port's (0x90 ready, 0x10 busy, 0x98 input/output error).
#pragma once
#include <cstdint>
#include <string>

namespace platform {

inline constexpr uint8_t printerReadyByte = 0x90, printerBusyByte = 0x10,
                         printerErrorByte = 0x98;

// Host path of a device name: LPTn from ORDINEX_LPTn (default /dev/lp0..2),
// COMn from ORDINEX_COMn (default /dev/ttyS0..1). Empty for any other name.
std::string printerPortPath(const std::string& deviceName);
// Parallel port n (1..3) is present when its path exists and is writable.
bool printerPortPresent(int n);
// Opens the path for writing (appending, never creating). Returns 0 or errno.
int openPrinterPort(const std::string& path, int& fd);
void closePrinterPort(int& fd);
// Writes one byte. Returns 0 or errno.
int writePrinterByte(int fd, uint8_t c);
// Ready when the port is open and accepts output; busy while a pipe reader
// lags (waits up to 20 ms first); an input/output error otherwise.
uint8_t printerStatusByte(int fd);

}  // namespace platform
