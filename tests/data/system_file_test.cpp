// Writing the temporary system file: values given one at a time and in runs
// of any length come out in the order given, whether a run goes through the
// writer's buffer or, from a sixteenth of it on, straight to the file.
#include "data/system_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data_fixture.h"

namespace {

using data_testing::DataFixture;

TEST(SystemFile, RunsOfAnyLengthKeepTheirOrder) {
  constexpr size_t capacity = data::SystemFileWriter::capacity;
  const size_t runs[] = {1,        capacity / 16 - 1, 1, capacity / 16, 3, capacity - 5,
                         capacity, capacity / 16 + 1, 2, capacity + 7,  1};
  DataFixture f;
  data::SystemFileWriter w;
  ASSERT_TRUE(data::createSystemFile(*f.st, w, f.dir + "S.TMP"));
  std::vector<double> given;
  for (size_t n : runs) {
    std::vector<double> run(n);
    for (double& v : run) v = double(given.size() + (&v - run.data())) + 0.5;
    if (n == 1) {
      ASSERT_TRUE(data::writeSystemValue(*f.st, w, run[0]));
    } else {
      ASSERT_TRUE(data::writeSystemValues(*f.st, w, run.data(), n));
    }
    given.insert(given.end(), run.begin(), run.end());
  }
  ASSERT_TRUE(data::closeSystemFile(*f.st, w));
  const std::string bytes = data_testing::readFile(f.dir + "S.TMP");
  ASSERT_EQ(bytes.size(), given.size() * sizeof(double));
  std::vector<double> read(given.size());
  std::memcpy(read.data(), bytes.data(), bytes.size());
  EXPECT_EQ(read, given);
}

}  // namespace
