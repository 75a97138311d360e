// A file that a reader refuses: its message is shown and the data set that
// was open before stays open and readable.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "data/open_file.h"
#include "data_fixture.h"

namespace data_testing {

inline void expectRefusedKeepingPrevious(const std::string& name, const std::string& content,
                                         const std::string& message,
                                         const data::LotusRangePrompt& prompt = {}) {
  SCOPED_TRACE(name);
  DataFixture f("<Snap><Enter>");
  f.write("good.dat", "P,Q\n1,2\n3,4\n");
  ASSERT_TRUE(f.open("good.dat"));
  f.write(name, content);
  EXPECT_FALSE(data::openDataFile(*f.st, f.dir + name, prompt));
  EXPECT_NE(f.screens().find(message), std::string::npos) << f.screens();
  EXPECT_TRUE(f.st->dataSetOpen);
  EXPECT_EQ(f.st->openFileName, "ORDINEX.TMP");
  EXPECT_EQ(f.st->data.dict.sourceFormat, core::SourceFormat::SystemRows);
  EXPECT_EQ(f.st->data.dict.variables[2].name, "Q");
  EXPECT_EQ(f.cases(), (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
}

inline std::string slotText(double slot) {
  std::string s(8, ' ');
  std::memcpy(s.data(), &slot, 8);
  return s;
}

}  // namespace data_testing
