// Every folder under tests/cases/ is one procedure case: the data, the
// command and marks (`run`), keys for its dialog (`keys`), the options that
// differ from the shipped ones (`options`), the expected report
// (`expected.txt`) and where each number comes from (`SOURCE`).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/golden.h"
#include "../support/procedure_run.h"

namespace {

namespace fs = std::filesystem;

// The source-tree root comes from the ORDINEX_SOURCE_DIR macro, so the cases are found wherever
// the test binary is started.
const fs::path casesRoot = fs::path(ORDINEX_SOURCE_DIR) / "tests" / "cases";

// Reading in binary keeps CRLF line ends byte for byte, so keys and expected data reach the
// procedure unchanged.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(casesRoot))
    if (e.is_directory()) names.push_back(e.path().filename().string());
  // Directory iteration order is unspecified, so the names are sorted to keep the test instances
  // in a stable order.
  std::sort(names.begin(), names.end());
  return names;
}

// `run` holds "command = N [N ...]" and one line per mark: "x = A B", "y = C", "z = D".
bool readRequest(const fs::path& dir, testing_support::ProcedureRequest& req, std::string& error) {
  std::istringstream run(readText(dir / "run"));
  for (std::string line; std::getline(run, line);) {
    // Blank lines and lines starting with '#' are skipped.
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      error = "run: no \"=\" in \"" + line + "\"";
      return false;
    }
    std::string key = line.substr(0, eq);
    // Trailing spaces are trimmed from the key, so "x = A B" gives the key "x".
    key.erase(key.find_last_not_of(' ') + 1);
    std::istringstream values(line.substr(eq + 1));
    if (key == "command") {
      // Codes are read until the first token that is not an integer, so "command = 12 13" gives
      // {12, 13}.
      for (int code; values >> code;) req.commands.push_back(code);
    } else if (key == "x" || key == "y" || key == "z") {
      // Every name on the line gets the key's letter, so "x = A B" gives {A, 'x'} and {B, 'x'}.
      for (std::string name; values >> name;) req.marks.push_back({name, key[0]});
    } else {
      error = "run: unknown key \"" + key + "\"";
      return false;
    }
  }
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("data.", 0) == 0) {
      req.dataName = name;
      req.dataText = readText(e.path());
    }
  }
  if (fs::exists(dir / "keys")) req.keys = readText(dir / "keys");
  if (fs::exists(dir / "options")) {
    std::istringstream o(readText(dir / "options"));
    for (std::string line; std::getline(o, line);) req.optionLines.push_back(line);
  }
  // These checks run only after every file has been read, and a missing command is reported ahead
  // of missing data.
  if (req.commands.empty()) error = "run: no command";
  else if (req.dataText.empty()) error = "no data file";
  return error.empty();
}

class ProcedureCase : public ::testing::TestWithParam<std::string> {};

TEST_P(ProcedureCase, ReportAsExpected) {
  const fs::path dir = casesRoot / GetParam();
  // A case without a SOURCE file fails before anything is run.
  ASSERT_TRUE(fs::exists(dir / "SOURCE")) << "every case says where its numbers come from";
  testing_support::ProcedureRequest req;
  std::string error;
  ASSERT_TRUE(readRequest(dir, req, error)) << error;
  const testing_support::ProcedureResult got = testing_support::runProcedure(req);
  ASSERT_EQ(got.error, "");
  testing_support::expectGolden(dir / "expected.txt", got.report);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProcedureCase, ::testing::ValuesIn(caseNames()),
                         [](const auto& info) {
                           std::string n = info.param;
                           // Test names may hold only letters, digits and underscores, so a folder
                           // such as "two-groups" becomes "two_groups".
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

}  // namespace
