// A value and how many cases hold it: an entry of a frequency table.
#pragma once

namespace procedures {

struct ValueCount {
  double value = 0;  // a number, or 8 stored characters of any other variable
  double count = 0;
};

}  // namespace procedures
