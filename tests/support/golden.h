// One comparison with a golden file for every test: run with
// ORDINEX_UPDATE_GOLDEN=1 to write what the program gives instead.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

inline bool updatingGoldens() {
  const char* u = std::getenv("ORDINEX_UPDATE_GOLDEN");
  return u != nullptr && *u != '\0' && *u != '0';
}

// Compares `got` with the golden file byte for byte, or rewrites the file.
inline void expectGolden(const std::filesystem::path& golden, const std::string& got) {
  if (updatingGoldens()) {
    std::ofstream(golden, std::ios::binary) << got;
    return;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << golden << " (ORDINEX_UPDATE_GOLDEN=1 writes it)";
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(got, want.str()) << "differs from " << golden;
}

}  // namespace testing_support
