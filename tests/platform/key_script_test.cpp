// The key-script notation.
#include <gtest/gtest.h>

#include "platform/script_terminal.h"

using platform::ScriptToken;

// "<<" stands for a single '<' and the newline between tokens gives no token, so the text yields
// eight tokens; <Interrupt> and <Snap> become tokens of their own kinds, not keys.
TEST(KeyScript, NotationTable) {
  std::deque<ScriptToken> t;
  std::string error;
  ASSERT_TRUE(platform::parseKeyScript("x<<\n<Enter><Interrupt><Snap><Ctrl-Space><Ctrl-Z>é", t, error))
      << error;
  ASSERT_EQ(t.size(), 8u);
  EXPECT_EQ(t[0].key.ch, 'x');
  EXPECT_EQ(t[1].key.ch, '<');
  EXPECT_EQ(t[2].key.ch, 13);
  EXPECT_EQ(t[3].kind, ScriptToken::Interrupt);
  EXPECT_EQ(t[4].kind, ScriptToken::Snap);
  EXPECT_TRUE(t[5].key.ctrl);
  EXPECT_EQ(t[5].key.ch, ' ');
  EXPECT_EQ(t[6].key.ch, 26);
  EXPECT_EQ(t[7].key.ch, 130);  // é in the console's character set
}

TEST(KeyScript, ErrorsNameTheTokenAndItsPosition) {
  std::deque<ScriptToken> t;
  std::string error;
  EXPECT_FALSE(platform::parseKeyScript("ab\ncd<Foo>", t, error));
  // Line and column count from 1: "<Foo>" starts at the third character of the second line, after
  // "cd".
  EXPECT_EQ(error, "key script: unknown key \"<Foo>\" at line 2, column 3");
  EXPECT_FALSE(platform::parseKeyScript("<Enter", t, error));
  EXPECT_NE(error.find("unterminated"), std::string::npos);
}

TEST(KeyScript, OnlyInterruptsAreSeenWhileWorkRuns) {
  std::deque<ScriptToken> t;
  std::string error;
  ASSERT_TRUE(platform::parseKeyScript("a<Interrupt>", t, error));
  platform::ScriptTerminal term(t, "");
  EXPECT_FALSE(term.keyPressed());  // a typed-ahead key is not swallowed
  EXPECT_EQ(term.readKey().ch, 'a');
  // The interrupt token is what keyPressed reports while work runs, and readKey delivers it as
  // Escape (27).
  EXPECT_TRUE(term.keyPressed());
  EXPECT_EQ(term.readKey().ch, 27);
  // Once the script is used up, readKey throws InputEnded.
  EXPECT_THROW(term.readKey(), platform::InputEnded);
}

TEST(Cp437, MapsBothWays) {
  // The round trip covers codes 1 to 255; code 0 is left out.
  for (int c = 1; c < 256; ++c) EXPECT_EQ(platform::unicodeToCp437(platform::cp437ToUnicode(uint8_t(c))), c) << c;
  EXPECT_EQ(platform::cp437ToUnicode(201), U'\u2554');
}
