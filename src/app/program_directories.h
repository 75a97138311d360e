// Where the program keeps its files: the program directory (the option file
// ORDINEX.DEF and the temporary system file ORDINEX.TMP) and the directory of
// the help file, and the per-user directory an installed program starts with.
#pragma once
#include <string>

namespace app {

// The environment the lookup depends on; an unset variable is an empty string.
struct DirectoryEnvironment {
  std::string ordinexHome;    // ORDINEX_HOME
  std::string xdgConfigHome;  // XDG_CONFIG_HOME
  std::string home;           // HOME, or the password entry's home directory
  std::string executableDirectory;  // ends with "/"
};

// Every directory ends with "/".
struct ProgramDirectories {
  std::string program;    // ORDINEX.DEF and ORDINEX.TMP
  std::string help;       // ORDINEX.HLP
  std::string installed;  // share/ordinex/ of an installed program, else empty
  std::string error;      // set when no per-user directory can be named
};

// ORDINEX_HOME, when set, holds everything. Otherwise a program whose bin/ has a
// share/ordinex/ beside it is installed: the help file is read from there and the
// options and ORDINEX.TMP live in $XDG_CONFIG_HOME/ordinex (else ~/.config/ordinex).
// Otherwise (a build tree) everything is beside the executable.
ProgramDirectories locateDirectories(const DirectoryEnvironment& env);

// The environment of this process.
DirectoryEnvironment currentEnvironment();

// The Data disk of a first-run option file, which holds at most 35 characters:
// the installed samples when their path fits, else the link "samples" in the
// per-user directory when that fits, else empty (the directory the program
// starts in).
std::string firstRunDataDisk(const std::string& samples, const std::string& userDirectory);

// For an installed program: creates the per-user directory and, when it has no
// option file yet, writes one from the shipped ORDINEX.DEF with the Data disk on
// the installed samples. Returns an empty string or what went wrong.
std::string preparePerUserDirectory(const ProgramDirectories& dirs);

}  // namespace app
