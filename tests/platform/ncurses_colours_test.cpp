// Colour pairs of the real terminal: every console colour combination needs a pair
// the terminal has, or curses draws it in the wrong colours.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "platform/ncurses_terminal.h"

TEST(NcursesColours, EveryCombinationHasItsOwnPairWithinTheTerminalsRange) {
  struct Case {
    int colours, firstPair, lastPair;
  };
  // Terminals of 8 colours (xterm, screen, the Linux console) offer 64 pairs, 0..63.
  for (Case c : {Case{8, 0, 63}, Case{16, 1, 128}}) {
    std::map<short, std::pair<int, int>> seen;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg) {
        short p = platform::colourPairIndex(fg, bg, c.colours);
        EXPECT_GE(p, c.firstPair) << c.colours << " colours, fg " << fg << " bg " << bg;
        EXPECT_LE(p, c.lastPair) << c.colours << " colours, fg " << fg << " bg " << bg;
        // With 8 colours a bright foreground shares its plain colour's pair.
        std::pair<int, int> look{c.colours == 8 ? fg & 7 : fg, bg};
        auto [it, fresh] = seen.emplace(p, look);
        EXPECT_TRUE(fresh || it->second == look) << "pair " << p << " used twice";
      }
  }
  // Pair 0 is curses' own grey on black.
  EXPECT_EQ(platform::colourPairIndex(7, 0, 8), 0);
}
