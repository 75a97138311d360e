// The modules include one another downwards only: core at the bottom, then
// numeric, platform, screen, report, data, procedures, simulation, ui, app.
// Sorting and the distributions are used by the simulation on every sample, so
// nothing of the screen or the report may reach into numeric.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// What each module may include besides itself.
const std::map<std::string, std::set<std::string>> allowed = {
    {"core", {}},
    {"numeric", {"core"}},
    {"platform", {"core"}},
    {"screen", {"core", "platform"}},
    {"report", {"core", "platform", "screen"}},
    {"data", {"core", "numeric", "platform", "report", "screen"}},
    {"procedures", {"core", "data", "numeric", "platform", "report", "screen"}},
    {"simulation", {"core", "data", "numeric", "platform", "procedures", "report", "screen"}},
    {"ui", {"core", "data", "numeric", "platform", "report", "screen"}},
    {"app", {"core", "data", "numeric", "platform", "procedures", "report", "screen", "simulation",
             "ui"}},
};

TEST(Layering, ModulesIncludeOnlyTheModulesBelow) {
  const fs::path src = fs::path(ORDINEX_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& [module, below] : allowed) {
    ASSERT_TRUE(fs::is_directory(src / module)) << module;
    for (const auto& entry : fs::directory_iterator(src / module)) {
      std::ifstream in(entry.path());
      ++files;
      for (std::string line; std::getline(in, line);) {
        // #include "module/file.h"
        const std::string start = "#include \"";
        const size_t slash = line.find('/');
        if (line.rfind(start, 0) != 0 || slash == std::string::npos) continue;
        const std::string to = line.substr(start.size(), slash - start.size());
        EXPECT_TRUE(to == module || below.count(to))
            << entry.path().filename() << " of " << module << " includes " << to;
      }
    }
  }
  EXPECT_GT(files, 100);  // the sources were found
}

}  // namespace
