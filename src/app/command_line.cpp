/*
 * Turns the program's arguments into a CommandLine in two passes. The first takes the long
 * options, with --keys, --screen and --record each consuming the next argument as a file name, and
 * sets aside every word not starting with "--". The second looks for /B, /C, /E and /M (or with
 * "-"), ignoring case, in those leftovers. Any problem returns at once with error set, leaving
 * later fields unset.
 */
#include <algorithm>
#include <cctype>

#include "app/program.h"

namespace app {

std::string usageText() {
  return "Usage: ordinex [--keys FILE] [--screen FILE] [--record FILE] [/B] [/C] [/E] [/M]\n"
         "  --keys FILE    run without a terminal, taking keys from a key script\n"
         "  --screen FILE  with --keys: write the screen to FILE at every <Snap>\n"
         "  --record FILE  write every key pressed to FILE as a key script\n"
         "  /B             show the Bootstrap menu (resampling simulations)\n"
         "  /C             compact report file\n"
         "  /E             43 or 50 screen lines when the terminal has them\n"
         "  /M             monochrome colours\n"
         "  --help         show this text\n"
         "  --version      show the name and version\n"
         "Switches may also start with \"-\". ORDINEX_HOME names the program directory;\n"
         "without it an installed program keeps its options in ~/.config/ordinex.\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--keys" || a == "--screen" || a == "--record") {
      if (i + 1 >= args.size()) {
        cl.error = "option " + a + " needs a file name";
        return cl;
      }
      (a == "--keys" ? cl.keysFile : a == "--screen" ? cl.screenFile : cl.recordFile) = args[++i];
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--version") {
      cl.version = true;
    } else if (a.rfind("--", 0) == 0) {
      cl.error = "unknown option \"" + a + "\"";
      return cl;
    } else {
      rest.push_back(a);
    }
  }
  std::string joined;
  // Only the first nine leftovers are joined, each after a blank: "/c" and "-m" give " /C -M".
  for (size_t i = 0; i < rest.size() && i < 9; ++i) joined += " " + rest[i];
  std::transform(joined.begin(), joined.end(), joined.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  // A plain substring search: "/CM" sets C but not M, since neither "/M" nor "-M" occurs in it.
  auto has = [&](char c) {
    return joined.find(std::string("/") + c) != std::string::npos ||
           joined.find(std::string("-") + c) != std::string::npos;
  };
  cl.compact = has('C');
  cl.extended = has('E');
  cl.monochrome = has('M');
  cl.bootstrapMenu = has('B');
  // Every leftover is checked, beyond the ninth too; "data.txt" holds none of the four and is
  // rejected.
  for (const std::string& r : rest) {
    std::string u = r;
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    bool known = false;
    for (char c : {'B', 'C', 'E', 'M'})
      if (u.find(std::string("/") + c) != std::string::npos ||
          u.find(std::string("-") + c) != std::string::npos)
        known = true;
    if (!known) {
      cl.error = "unknown switch \"" + r + "\" (known: /B, /C, /E, /M)";
      return cl;
    }
  }
  // Checked last, so it is only reported when everything else was usable.
  if (!cl.screenFile.empty() && cl.keysFile.empty()) cl.error = "--screen needs --keys";
  return cl;
}

}  // namespace app
