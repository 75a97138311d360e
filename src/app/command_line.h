// The command line: the program's own options and the one-letter switches.
#pragma once
#include <string>
#include <vector>

namespace app {

struct CommandLine {
  std::string keysFile;
  std::string screenFile;
  std::string recordFile;  // every key read is written here as a key script
  bool help = false;
  bool version = false;
  bool compact = false;     // "/C"
  bool extended = false;    // "/E"
  bool monochrome = false;  // "/M"
  bool bootstrapMenu = false;  // "/B": the menu bar offers the Bootstrap menu
  std::string error;        // set when the line cannot be used
};

// Reads the long options, then looks for the one-letter switches in the first nine
// of the remaining parameters, joined with blanks and upper-cased.
CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

}  // namespace app
