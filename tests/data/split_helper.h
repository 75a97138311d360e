// Splits the first line of a text held in memory.
#pragma once
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "data/text_split.h"

namespace data_testing {

inline data::TextFields splitFirstLine(std::string text) {
  std::FILE* f = fmemopen(text.data(), text.size(), "rb");
  data::TextSource src;
  data::startTextSource(src, f);
  data::TextFields fields;
  EXPECT_TRUE(data::splitTextLine(src, fields));
  std::fclose(f);
  return fields;
}

}  // namespace data_testing
