// Directories of the host: listing, current directory, changing into one.
// Paths use "/" and keep the case of their names.
#pragma once
#include <string>
#include <vector>

namespace platform {

struct DirEntry {
  std::string name;
  bool isDirectory = false;
};

// The sub-directories and regular files of a directory (links followed),
// without "." and without hidden names (those starting with "."), except ".."
// which is kept unless the path is the root.
// Sorted for people: "..", then directories, then files, each by name
// (letters compared without case, ties broken byte by byte).
// Returns 0 or the errno of the failure (entries are then left empty).
int listDirectory(const std::string& path, std::vector<DirEntry>& entries);

// The current directory, ending with "/"; empty when the host cannot tell.
std::string currentDirectory();

// Changes the current directory; returns 0 or the errno of the failure.
int changeDirectory(const std::string& path);

// True when the path is the root of the file system.
bool isRootDirectory(const std::string& path);

// An absolute directory path by its text, with "." and ".." resolved and a
// final "/" ("/a/./b/../c" -> "/a/c/"; above the root stays the root).
std::string normalDirectory(const std::string& path);
// The directory above, by the text of the path ("/a/b/" -> "/a/").
std::string parentDirectory(const std::string& path);

// Appends "/" unless the path already ends with one (an empty path stays empty).
std::string withSlash(const std::string& path);

}  // namespace platform
