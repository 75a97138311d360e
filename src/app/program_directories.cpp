#include "app/program_directories.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/option_set.h"

namespace app {

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string d) {
  if (d.empty() || d.back() != '/') d += '/';
  return d;
}

std::string environmentValue(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string executableDirectory() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string p(buf, size_t(n));
  return p.substr(0, p.rfind('/') + 1);
}

// Links the per-user "samples" to the installed samples; an entry of that name
// that the user made is left alone. True when the link is there afterwards.
bool linkSamples(const std::string& samples, const std::string& link) {
  std::error_code ec;
  fs::path target = fs::path(samples).lexically_normal();
  if (fs::is_symlink(link, ec)) return fs::read_symlink(link, ec) == target;
  if (fs::exists(link, ec)) return false;
  fs::create_directory_symlink(target, link, ec);
  return !ec;
}

}  // namespace

ProgramDirectories locateDirectories(const DirectoryEnvironment& env) {
  ProgramDirectories d;
  if (!env.ordinexHome.empty()) {
    // Absolute, since the file chooser changes the current directory.
    std::error_code ec;
    std::string abs = fs::absolute(env.ordinexHome, ec).string();
    d.program = withSlash(ec || abs.empty() ? env.ordinexHome : abs);
    d.help = d.program;
    return d;
  }
  std::string share =
      (fs::path(env.executableDirectory) / ".." / "share" / "ordinex").lexically_normal().string();
  std::error_code ec;
  if (!env.executableDirectory.empty() && fs::is_directory(share, ec)) {
    d.installed = withSlash(share);
    d.help = d.installed;
    // A relative XDG_CONFIG_HOME is not to be used.
    if (!env.xdgConfigHome.empty() && env.xdgConfigHome.front() == '/')
      d.program = withSlash(env.xdgConfigHome) + "ordinex/";
    else if (!env.home.empty())
      d.program = withSlash(env.home) + ".config/ordinex/";
    else
      d.error = "no directory for the options: set HOME, XDG_CONFIG_HOME or ORDINEX_HOME";
    return d;
  }
  d.program = d.help = withSlash(env.executableDirectory);
  return d;
}

DirectoryEnvironment currentEnvironment() {
  DirectoryEnvironment env;
  env.ordinexHome = environmentValue("ORDINEX_HOME");
  env.xdgConfigHome = environmentValue("XDG_CONFIG_HOME");
  env.home = environmentValue("HOME");
  if (env.home.empty())
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) env.home = pw->pw_dir;
  env.executableDirectory = executableDirectory();
  return env;
}

std::string firstRunDataDisk(const std::string& samples, const std::string& userDirectory) {
  constexpr size_t room = decltype(core::OptionSet::dataDirectory)::capacity;
  std::string installed = fs::path(samples).lexically_normal().string();
  if (installed.size() <= room) return installed;
  std::string link = withSlash(userDirectory) + "samples";
  if (link.size() <= room) return link;
  return "";
}

std::string preparePerUserDirectory(const ProgramDirectories& dirs) {
  std::error_code ec;
  fs::create_directories(dirs.program, ec);
  if (ec || !fs::is_directory(dirs.program))
    return "cannot create the directory " + dirs.program + ": " +
           (ec ? ec.message() : std::string("not a directory"));
  std::string optionFile = dirs.program + "ORDINEX.DEF";
  if (fs::exists(optionFile, ec)) return "";

  // The shipped file as it is (a short one leaves the rest of the record zero).
  // Without it nothing is written, and start-up shows the missing option file.
  core::OptionSet o{};
  std::FILE* in = std::fopen((dirs.installed + "ORDINEX.DEF").c_str(), "rb");
  if (!in) return "";
  (void)std::fread(&o, 1, sizeof o, in);
  std::fclose(in);
  std::string samples = dirs.installed + "samples";
  if (fs::is_directory(samples, ec)) {
    std::string disk = firstRunDataDisk(samples, dirs.program);
    if (!disk.empty() && disk != fs::path(samples).lexically_normal().string() &&
        !linkSamples(samples, disk))
      disk.clear();
    o.dataDirectory.set(disk);
  }
  // Written under another name first, so an interrupted first run leaves no
  // short option file behind.
  std::string staging = optionFile + ".new";
  std::FILE* out = std::fopen(staging.c_str(), "wb");
  bool ok = out && std::fwrite(&o, 1, sizeof o, out) == sizeof o;
  if (out && std::fclose(out) != 0) ok = false;
  if (!ok || std::rename(staging.c_str(), optionFile.c_str()) != 0) {
    std::string why = std::strerror(errno);
    std::remove(staging.c_str());
    return "cannot write " + optionFile + ": " + why;
  }
  return "";
}

}  // namespace app
