// String operations every module uses; texts are CP437 bytes.
#pragma once
#include <string>

namespace report {

std::string padRight(const std::string& s, int w);
std::string padLeft(const std::string& s, int w);
// The left part gets the smaller half of the blanks.
std::string centerText(const std::string& s, int w);
std::string replicate(char c, int n);
std::string trimBlanks(const std::string& s);
// Only a to z are changed.
std::string toUpperAscii(const std::string& s);

}  // namespace report
