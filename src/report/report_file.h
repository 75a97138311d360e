// The report file destination: created empty at start-up, re-created on a name
// change, the previous report kept as a backup. On this host it is UTF-8 text
// with lines ended by LF.
#pragma once
#include <string>
#include <string_view>

#include "core/program_state.h"

namespace report {

// The backup of a report file (host name): its extension replaced by ".BAK",
// or ".BAK" added to a name without one (REPORT -> REPORT.BAK).
std::string reportBackupName(const std::string& hostName);

// Closes the report file if open and creates it empty under the name (program
// text, as the options hold it; the host is given its UTF-8 form). A report
// already there with something in it is first renamed to its backup name,
// replacing an older backup; when that fails, the report is left alone and the
// I/O result code of the failure is returned with no file open. An empty
// name means standard output (only in headless runs; on a real terminal nothing
// is written, since standard output is the screen). Returns the I/O result code.
int openReportFile(core::ProgramState& st, const std::string& name);
void closeReportFile(core::ProgramState& st);
// Writes the text to the report file and flushes it at once; `written` is how
// much of it reached the file. Returns the I/O result code (103 when no file is
// open; 0 when output is discarded by choice).
int writeReportFileText(core::ProgramState& st, std::string_view text, size_t& written);

// A composed report text as the report file holds it: code page characters as
// UTF-8, CR LF as LF. A CR at the end of the text is held in `returnPending`
// and comes out (or is dropped before an LF) with the next text.
std::string hostReportText(std::string_view text, bool& returnPending);

}  // namespace report
