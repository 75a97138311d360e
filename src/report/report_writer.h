// Report lines: layout codes, plain-ASCII translation, and the hand-over of a
// composed line to the screen, the report file and the printer. Including this
// header also brings the number formatting, the string operations and the
// compact coding, so a procedure needs this one include.
#pragma once
#include <string>

#include "core/program_state.h"
#include "report/compact_coding.h"
#include "report/number_format.h"
#include "report/text_ops.h"

namespace report {

// Layout codes inside report and window text.
inline constexpr char blanksCode = char(0xB0);   // followed by c: (c - 48) blanks
inline constexpr char moveCode = char(0xB1);     // writeAt: followed by c: move right
inline constexpr char hyphensCode = char(0xB2);  // followed by c: (c - 48) hyphens
inline constexpr char verticalBar = char(0xB3);
inline constexpr size_t maxLineLength = 255;

// The layout code pair standing for n blanks or n hyphens (n from 0 to 255),
// expanded when the line is written.
std::string codedBlanks(int n);
std::string codedHyphens(int n);

// Composes the text and sends it as a piece of a line.
void writeReport(core::ProgramState& st, const std::string& text);
// Composes the text and sends it as a whole line (screen line ended, CR LF to
// the file and the printer).
void writeReportLine(core::ProgramState& st, const std::string& text);
// Closes one report: clears the activity indicator, then a form feed or a line
// of outputWidth hyphens.
void reportEnd(core::ProgramState& st);

// Every blank code is expanded before the first hyphen code; the line is cut at 255.
void expandLayoutCodes(std::string& line);
// Bytes 128..255 to their plain-ASCII stand-ins.
void toPlainAscii(std::string& line);
// The plain-ASCII stand-in of one byte.
char plainAscii(unsigned char c);

// Writes text on the screen from (column, row) in st.report.windowTextAttr;
// blanks code + c: next row, column start + (c - 48); move code + c: right by (c - 48).
void writeAt(core::ProgramState& st, int column, int row, const std::string& text);

}  // namespace report
