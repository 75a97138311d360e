/*
 * Lists, reads and changes host directories through POSIX calls, and does path arithmetic on text
 * alone. listDirectory opens with opendir, filters each readdir name by stat, then orders the
 * entries by rank and nameBefore. normalDirectory resolves "." and ".." without touching the file
 * system, and parentDirectory builds on it. Failures come back as errno values, 0 meaning success.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <climits>

namespace platform {

namespace {

// ".." ranks 0, directories 1, files 2; the sort orders by rank before name.
int rank(const DirEntry& e) { return e.name == ".." ? 0 : e.isDirectory ? 1 : 2; }

bool nameBefore(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  // When the names are equal ignoring case over the shorter length, the shorter name comes first,
  // then plain byte order decides, so "Data" precedes "data".
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

std::string withSlash(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  return path + "/";
}

std::string normalDirectory(const std::string& path) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos < path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(pos, end - pos);
    // ".." at the top drops nothing, and a relative path is resolved from "/": "a/../../b" gives
    // "/b/".
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = end + 1;
  }
  std::string out = "/";
  for (const auto& p : parts) out += p + "/";
  return out;
}

std::string parentDirectory(const std::string& path) {
  return normalDirectory(withSlash(path) + "..");
}

bool isRootDirectory(const std::string& path) {
  return !path.empty() && path.find_first_not_of('/') == std::string::npos;
}

int listDirectory(const std::string& path, std::vector<DirEntry>& entries) {
  entries.clear();
  std::string dir = withSlash(path.empty() ? std::string(".") : path);
  errno = 0;
  DIR* d = opendir(dir.c_str());
  // errno is cleared first, so a failure that leaves it at 0 still reports EACCES.
  if (!d) return errno ? errno : EACCES;
  bool root = isRootDirectory(dir);
  while (true) {
    // Cleared on every turn, so a null readdir with errno 0 means the end rather than an error,
    // and a failed stat leaves no trace.
    errno = 0;
    dirent* de = readdir(d);
    if (!de) break;
    std::string name = de->d_name;
    if (name == "." || (name == ".." && root)) continue;
    if (name[0] == '.' && name != "..") continue;
    struct stat sb;
    // Follow links, so a link to a directory can be walked into. Only
    // directories and regular files are entries: opening a pipe or a device
    // would wait for ever, and a broken link has nothing to open.
    if (stat((dir + name).c_str(), &sb) != 0) continue;
    if (!S_ISDIR(sb.st_mode) && !S_ISREG(sb.st_mode)) continue;
    entries.push_back(DirEntry{name, S_ISDIR(sb.st_mode)});
  }
  int err = errno;
  closedir(d);
  if (err) {
    entries.clear();
    return err;
  }
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return nameBefore(a.name, b.name);
  });
  return 0;
}

std::string currentDirectory() {
  std::string buf(PATH_MAX, '\0');
  if (!getcwd(buf.data(), buf.size())) return "";
  // Trims the PATH_MAX buffer to the text getcwd wrote.
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  return withSlash(buf);
}

int changeDirectory(const std::string& path) {
  std::string p = path;
  // The path without its final "/", except for the root itself.
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  // An empty path means the current directory.
  if (p.empty()) p = ".";
  return chdir(p.c_str()) == 0 ? 0 : errno;
}

}  // namespace platform
