// The compact coding of report-file lines ("/C"): runs of common characters and
// pairs of digits, blanks, points and hyphens become single bytes.
#pragma once
#include <string>

namespace report {

// The characters that compact runs stand for, codes 1 to 8 (report and help lines).
inline const std::string compactRunChars =
    std::string(" 0") + char(0xDC) + ".-" + char(0xC4) + char(0xF9) + "X";

// The pair alphabets of the report file.
inline const std::string reportAlphabetA = " -.01234567";
inline const std::string reportAlphabetB = " -.012345678";

// Line feeds are dropped; everything else survives expandReportLine.
std::string compressReportLine(const std::string& line);
// Undoes compressReportLine with the pair alphabets a and b.
std::string expandReportLine(const std::string& line, const std::string& a, const std::string& b);

}  // namespace report
