// Where a composed report line goes: the screen window, the report file and
// the printer, with their error handling.
#pragma once
#include <string>

#include "core/program_state.h"

namespace report {

// Writes at the cursor inside the text window (rows windowTop..windowBottom),
// never past column 79; CR and LF act as usual; scrolls at the bottom.
void sendToScreen(core::ProgramState& st, const std::string& text, bool endLine);
// While outputToDisk: writes (compressed with "/C"); Escape at an error turns
// disk output off, any other key retries.
void sendToFile(core::ProgramState& st, const std::string& text);
// While outputToPrinter: checks the printer, then sends byte by byte (line feeds
// skipped when printerLineFeed is off); a failed text is sent again whole.
void sendToPrinter(core::ProgramState& st, const std::string& text);

// Closes the printer if open, opens the port of choice-name entry device
// (31..33 LPT1..LPT3, 34 and 35 COM1 and COM2) and sends the expanded
// initialisation string.
void openPrinter(core::ProgramState& st, int device);
void closePrinter(core::ProgramState& st);
// A single form feed to the printer only.
void formFeedPrinter(core::ProgramState& st);

// The printerInit text with its <n> escapes turned into characters.
std::string expandPrinterInit(const std::string& init);
// 0 ready, 1 out of paper, 2 off line, 3 busy, 4 input/output error.
int printerStatus(core::ProgramState& st);
bool printerReady(core::ProgramState& st);
// The status of a port's status byte.
int decodePrinterStatus(uint8_t s);
// ioResult := printerStatus, with its message. Returns true when an error
// window was shown (so lastErrorKey is the answer to it).
bool checkPrinter(core::ProgramState& st);
// n = 1..3.
bool printerPortPresent(int n);
// The choice-name entry of a printer device (31 "LPT1" .. 35 "COM2"), "" otherwise.
std::string printerDeviceName(int device);

}  // namespace report
