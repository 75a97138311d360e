// Group codes of three kinds, for the tables that find whole codes 0..255 by
// index and other values by a search: a limit must hold on both paths and
// across them.
#pragma once

namespace testing_support {

struct GroupCodes {
  const char* path;
  double (*code)(int g);  // the g-th distinct code, g from 1
};

inline constexpr GroupCodes groupCodeKinds[] = {
    {"indexed codes", [](int g) { return double(g); }},
    {"searched values", [](int g) { return g + 0.5; }},
    {"both", [](int g) { return g % 2 ? double(g) : g + 0.5; }}};

}  // namespace testing_support
