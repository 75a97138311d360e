// Writing keys back in the key-script notation, and the terminal that records a
// session with it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/recording_terminal.h"
#include "platform/script_terminal.h"

using platform::RawKey;
using platform::ScriptToken;

namespace {

std::deque<ScriptToken> parse(const std::string& text) {
  std::deque<ScriptToken> t;
  std::string error;
  EXPECT_TRUE(platform::parseKeyScript(text, t, error)) << error << " in " << text;
  return t;
}

bool sameKey(const RawKey& a, const RawKey& b) {
  return a.ch == b.ch && a.scan == b.scan && a.ctrl == b.ctrl;
}

// Everything the file received so far.
std::string contents(std::FILE* f) {
  std::string s;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) s += char(c);
  return s;
}

}  // namespace

TEST(KeyNotation, NamedCharactersAndGlyphs) {
  struct Case {
    RawKey key;
    const char* text;
  };
  const Case cases[] = {
      {{'a', 0, false}, "a"},          {{'<', 0, false}, "<<"},
      {{'>', 0, false}, ">"},          {{' ', 0, false}, "<Space>"},
      {{13, 0, false}, "<Enter>"},     {{27, 0, false}, "<Esc>"},
      {{9, 0, false}, "<Tab>"},        {{8, 0, false}, "<Backspace>"},
      {{24, 0, false}, "<Ctrl-X>"},    {{26, 0, false}, "<Ctrl-Z>"},
      {{' ', 0, true}, "<Ctrl-Space>"}, {{0, platform::scan::F1, false}, "<F1>"},
      {{0, platform::scan::F10, false}, "<F10>"}, {{0, platform::scan::ShiftF3, false}, "<Shift-F3>"},
      {{0, platform::scan::ShiftTab, false}, "<Shift-Tab>"},
      {{0, platform::scan::CtrlRight, false}, "<Ctrl-Right>"},
      {{130, 0, false}, "é"},          {{1, 0, false}, "☺"},  // bytes without a name: their glyph
      {{0, 99, false}, ""},            {{'a', 0, true}, ""},  // no notation
  };
  for (const Case& c : cases) EXPECT_EQ(platform::keyNotation(c.key), c.text) << c.text;
}

TEST(KeyNotation, EveryKeyReadsBackAsItself) {
  std::vector<RawKey> keys;
  for (int c = 1; c < 256; ++c) keys.push_back({uint8_t(c), 0, false});
  for (uint8_t s : {platform::scan::ShiftTab, platform::scan::Home, platform::scan::Up,
                    platform::scan::PgUp, platform::scan::Left, platform::scan::Right,
                    platform::scan::End, platform::scan::Down, platform::scan::PgDn,
                    platform::scan::Ins, platform::scan::Del, platform::scan::ShiftF3,
                    platform::scan::CtrlLeft, platform::scan::CtrlRight})
    keys.push_back({0, s, false});
  for (int f = platform::scan::F1; f <= platform::scan::F10; ++f) keys.push_back({0, uint8_t(f), false});
  keys.push_back({' ', 0, true});
  std::string all;
  for (const RawKey& k : keys) {
    std::string n = platform::keyNotation(k);
    ASSERT_FALSE(n.empty()) << int(k.ch) << "/" << int(k.scan);
    auto t = parse(n);
    ASSERT_EQ(t.size(), 1u) << n;
    EXPECT_EQ(t[0].kind, ScriptToken::Key) << n;
    EXPECT_TRUE(sameKey(t[0].key, k)) << n;
    all += n;
  }
  // Written one after another they still read back key by key.
  auto t = parse(all);
  ASSERT_EQ(t.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_TRUE(sameKey(t[i].key, keys[i])) << i;
}

TEST(RecordingTerminal, WritesKeysBreaksLinesAndMarksInterrupts) {
  // 'x' is read by running work and swallowed; the Escape then stops the work.
  auto script = std::make_unique<platform::ScriptTerminal>(
      parse("ab<Enter><F3>x<Interrupt>" + std::string(80, 'z') + "<<"), "");
  std::string path = (std::filesystem::temp_directory_path() /
                      ("ordinex_record_" + std::to_string(::getpid()) + ".keys")).string();
  std::FILE* f = std::fopen(path.c_str(), "w+b");
  ASSERT_NE(f, nullptr);
  platform::RecordingTerminal rec(std::move(script), f);
  for (int i = 0; i < 4; ++i) rec.readKey();
  EXPECT_EQ(contents(f), "ab<Enter>\n<F3>");  // flushed key by key
  EXPECT_EQ(rec.readInterrupt().ch, 'x');
  EXPECT_EQ(rec.readInterrupt().ch, 27);
  for (int i = 0; i < 81; ++i) rec.readKey();
  // Lines end after Enter and before they pass 72 columns.
  const std::string expected = "ab<Enter>\n<F3><Interrupt>" + std::string(57, 'z') + "\n" +
                               std::string(23, 'z') + "<<";
  EXPECT_EQ(contents(f), expected);
  EXPECT_THROW(rec.readKey(), platform::InputEnded);
  // Shutdown ends the last line and closes the file; the script reads back the
  // same keys, less the swallowed one.
  rec.shutdown();
  std::FILE* in = std::fopen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  std::string written = contents(in);
  std::fclose(in);
  std::remove(path.c_str());
  EXPECT_EQ(written, expected + "\n");
  auto back = parse(written);
  ASSERT_EQ(back.size(), 4u + 1u + 81u);
  EXPECT_EQ(back[4].kind, ScriptToken::Interrupt);
  EXPECT_EQ(back.back().key.ch, '<');
}

TEST(RecordingTerminal, ClockSeedIsWrittenAndGivenBackOnReplay) {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("ordinex_seed_" + std::to_string(::getpid()) + ".keys")).string();
  std::FILE* f = std::fopen(path.c_str(), "w+b");
  ASSERT_NE(f, nullptr);
  {
    platform::RecordingTerminal rec(std::make_unique<platform::ScriptTerminal>(parse("a<F10>b"), ""),
                                    f);
    rec.readKey();
    rec.readKey();
    EXPECT_EQ(rec.clockSeed(4294967295u), 4294967295u);
    rec.readKey();
    EXPECT_EQ(contents(f), "a<F10><Seed -1>b");
  }
  std::remove(path.c_str());

  // The replay takes the seed after the key that asked for it, past snapshots;
  // a seed nothing asks for is passed over, and without one the clock's stands.
  platform::ScriptTerminal replay(parse("<F10><Snap><Seed -17>x<Seed 5>y"), "");
  replay.readKey();
  EXPECT_EQ(replay.clockSeed(99), uint32_t(-17));
  EXPECT_EQ(replay.clockSeed(99), 99u);  // the next token is a key: not this seed's place
  EXPECT_EQ(replay.readKey().ch, 'x');
  EXPECT_EQ(replay.readKey().ch, 'y');

  std::deque<ScriptToken> tokens;
  std::string error;
  for (const char* bad : {"<Seed>", "<Seed ->", "<Seed 2147483648>", "<Seed -2147483649>", "<Seed 12a>"})
    EXPECT_FALSE(platform::parseKeyScript(bad, tokens, error)) << bad;
}
