// The file chooser: a full-screen grid of the data directory's sub-directories
// and data files, five columns by fifteen rows a page.
#pragma once
#include <string>
#include <vector>

#include "core/program_state.h"
#include "platform/directory.h"

namespace ui {

inline constexpr int chooserColumns = 5, chooserRows = 15;
inline constexpr int chooserPageSize = chooserColumns * chooserRows;
// What runFileChooser returns when the user leaves with Esc.
inline const std::string chooserEscaped = "\x1b";

struct FileChooser {
  std::string directory;                 // ends with "/"
  std::vector<platform::DirEntry> kept;  // directories and data files, in listing order
  int page = 1;
  int count = 0;    // entries on the page
  int current = 1;  // 1..count
  bool more = false;
};

// A file is a data file when its extension, upper-cased, is one of
// .DAT .CSV .TXT .DBF .SPS .SYS .WKS .WK1 .SAV .ZSAV .POR .DTA .SAS7BDAT .XPT.
bool isDataFileName(const std::string& name);

// Where an arrow key moves the current entry (1..count) of a page.
int moveInGrid(int key, int current, int count);

// Lets the user choose a file. directory (in and out) is where the chooser
// starts and, afterwards, where it ended (ending with "/"). Returns the file
// name, the empty text when the directory could not be entered (the error
// window has said why), or chooserEscaped. The current directory follows the
// user's moves; the caller restores it.
std::string runFileChooser(core::ProgramState& st, std::string& directory);

// Reads the chooser's directory (returns 0 or the errno of the failure).
int readChooserDirectory(FileChooser& fc);
// Fills and draws a page.
void showChooserPage(core::ProgramState& st, FileChooser& fc, int page);

// Makes the path the current directory; 0 or the errno of the failure.
int changeToDirectory(const std::string& path);

// Command Open file: the chooser over the data directory, then the open of the
// chosen file; Esc keeps the data set that is open.
// True when a data file was opened.
bool openFileCommand(core::ProgramState& st);

}  // namespace ui
