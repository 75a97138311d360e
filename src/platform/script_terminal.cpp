/*
 * Turns key-script text into a queue of tokens and back, and plays that queue as a terminal.
 * parseKeyScript yields Key, Interrupt, Snap and Seed tokens, and keyNotation writes the form it
 * reads back. ScriptTerminal keeps the last presented screen, writes it at each Snap and once more
 * when the tokens run out, then throws InputEnded. readKey, waitForKey, keyPressed and clockSeed
 * all consume the same deque, and clockSeed may take a Seed from ahead of the next key.
 */
#include "platform/script_terminal.h"

#include <cstdint>
#include <map>

namespace platform {

namespace {

RawKey charKey(uint8_t c) { return RawKey{c, 0, false}; }
RawKey extKey(uint8_t s) { return RawKey{0, s, false}; }

const std::map<std::string, RawKey>& namedKeys() {
  // Built once, on the first call, and shared by the parser and keyNotation.
  static const std::map<std::string, RawKey> keys = [] {
    std::map<std::string, RawKey> m{
        {"Enter", charKey(13)},          {"Esc", charKey(27)},
        {"Tab", charKey(9)},             {"Shift-Tab", extKey(scan::ShiftTab)},
        {"Backspace", charKey(8)},       {"Space", charKey(' ')},
        {"Up", extKey(scan::Up)},        {"Down", extKey(scan::Down)},
        {"Left", extKey(scan::Left)},    {"Right", extKey(scan::Right)},
        {"Home", extKey(scan::Home)},    {"End", extKey(scan::End)},
        {"PgUp", extKey(scan::PgUp)},    {"PgDn", extKey(scan::PgDn)},
        {"Ins", extKey(scan::Ins)},      {"Del", extKey(scan::Del)},
        {"Shift-F3", extKey(scan::ShiftF3)},
        {"Ctrl-Left", extKey(scan::CtrlLeft)}, {"Ctrl-Right", extKey(scan::CtrlRight)},
        {"Ctrl-Space", RawKey{' ', 0, true}},
        {"Ctrl-X", charKey(24)},         {"Ctrl-Y", charKey(25)},
        {"Ctrl-Z", charKey(26)},
    };
    // F1..F10 take consecutive scan codes: "F3" maps to scan::F1 + 2.
    for (int i = 1; i <= 10; ++i) m["F" + std::to_string(i)] = extKey(uint8_t(scan::F1 + i - 1));
    return m;
  }();
  return keys;
}

// "Seed N" with N the seed as the report prints it, a signed 32-bit number.
bool parseSeed(const std::string& name, uint32_t& seed) {
  const std::string prefix = "Seed ";
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  size_t i = prefix.size();
  const bool negative = i < name.size() && name[i] == '-';
  if (negative) ++i;
  // An empty number is rejected, and at most 10 digits keep v within int64 until the range check.
  if (i == name.size() || name.size() - i > 10) return false;
  int64_t v = 0;
  for (; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    v = v * 10 + (name[i] - '0');
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  // "Seed -1" gives 0xFFFFFFFF, which seedNotation prints back as "-1", so a recorded seed reads
  // back unchanged.
  seed = uint32_t(int32_t(v));
  return true;
}

}  // namespace

std::string seedNotation(uint32_t seed) {
  return "<Seed " + std::to_string(int32_t(seed)) + ">";
}

bool parseKeyScript(const std::string& text, std::deque<ScriptToken>& out, std::string& error) {
  int line = 1, col = 1;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      col = 1;
      ++i;
      continue;
    }
    if (c == '\r') {
      ++i;
      continue;
    }
    if (c == '<') {
      // "<<" is checked before any name, so a literal '<' never opens a token.
      if (i + 1 < text.size() && text[i + 1] == '<') {
        out.push_back({ScriptToken::Key, charKey('<')});
        i += 2;
        col += 2;
        continue;
      }
      size_t close = text.find('>', i + 1);
      size_t nl = text.find('\n', i + 1);
      // A name may not span lines: a '>' found only after a newline counts as unterminated.
      if (close == std::string::npos || (nl != std::string::npos && nl < close)) {
        error = "key script: unterminated \"<\" at line " + std::to_string(line) + ", column " +
                std::to_string(col) + " (write \"<<\" for a literal \"<\")";
        return false;
      }
      std::string name = text.substr(i + 1, close - i - 1);
      if (name == "Interrupt") {
        out.push_back({ScriptToken::Interrupt, charKey(27)});
      } else if (name == "Snap") {
        out.push_back({ScriptToken::Snap, {}});
      } else if (uint32_t seed = 0; parseSeed(name, seed)) {
        out.push_back({ScriptToken::Seed, {}, seed});
      } else {
        auto it = namedKeys().find(name);
        if (it == namedKeys().end()) {
          error = "key script: unknown key \"<" + name + ">\" at line " + std::to_string(line) +
                  ", column " + std::to_string(col);
          return false;
        }
        out.push_back({ScriptToken::Key, it->second});
      }
      // The column moves past the whole token with its brackets: "<Enter>" adds 7.
      col += int(close - i + 1);
      i = close + 1;
      continue;
    }
    char32_t u = decodeUtf8(text, i);
    // ASCII is taken as it is and anything else through CP437; a result of 0, which includes a NUL
    // in the text, is refused.
    uint8_t b = u < 0x80 ? uint8_t(u) : unicodeToCp437(u);
    if (b == 0) {
      error = "key script: character at line " + std::to_string(line) + ", column " +
              std::to_string(col) + " has no place in the console's character set";
      return false;
    }
    out.push_back({ScriptToken::Key, charKey(b)});
    ++col;
  }
  return true;
}

std::string keyNotation(const RawKey& key) {
  // Named keys match on all three fields, so Ctrl-Space is told apart from Space by ctrl alone.
  if (key.ch == '<' && !key.ctrl) return "<<";
  // A blank is named, so that trailing blanks survive editors.
  for (const auto& [name, k] : namedKeys())
    if (k.ch == key.ch && k.scan == key.scan && k.ctrl == key.ctrl) return "<" + name + ">";
  // An unnamed extended or Ctrl key gives an empty notation, which a recording leaves out of its
  // record.
  if (key.ch == 0 || key.ctrl) return "";
  std::string out;
  // Printable ASCII is written as itself; control bytes and bytes from 0x80 up are written as
  // their CP437 glyph, which the parser maps back to the same byte.
  appendUtf8(out, key.ch < 0x80 && key.ch >= 0x20 ? char32_t(key.ch) : cp437ToUnicode(key.ch));
  return out;
}

ScriptTerminal::ScriptTerminal(std::deque<ScriptToken> tokens, const std::string& snapshotPath,
                               int lines)
    : tokens_(std::move(tokens)), lines_(lines) {
  if (snapshotPath.empty()) return;
  snapFile_ = std::fopen(snapshotPath.c_str(), "wb");
  // The terminal still runs without the file; snapFile_ stays null and every snapshot is dropped.
  if (!snapFile_) error_ = "cannot write the screen file \"" + snapshotPath + "\"";
}

ScriptTerminal::~ScriptTerminal() { shutdown(); }

void ScriptTerminal::shutdown() {
  if (snapFile_) {
    std::fclose(snapFile_);
    snapFile_ = nullptr;
  }
}

void ScriptTerminal::present(const core::ScreenState& screen) {
  shown_.lines = screen.lines;
  shown_.cells = screen.cells;
}

std::string ScriptTerminal::screenText() const {
  std::string out;
  for (int r = 0; r < shown_.lines; ++r) {
    // Rows are always 80 columns wide; cells past the end of shown_.cells print as blanks.
    for (int c = 0; c < 80; ++c) {
      size_t k = size_t(r) * 80 + c;
      uint8_t ch = k < shown_.cells.size() ? shown_.cells[k].ch : ' ';
      appendUtf8(out, cp437ToUnicode(ch));
    }
    out += '\n';
  }
  return out;
}

void ScriptTerminal::writeSnapshot() {
  if (!snapFile_) return;
  std::string s = screenText();
  std::fwrite(s.data(), 1, s.size(), snapFile_);
  // Flushed so each snapshot is on disk even if the run ends abruptly.
  std::fflush(snapFile_);
}

void ScriptTerminal::takeSnaps() {
  // A seed nothing asked for is passed over.
  while (!tokens_.empty() && (tokens_.front().kind == ScriptToken::Snap ||
                              tokens_.front().kind == ScriptToken::Seed)) {
    // Seeds still waiting in front of a key are dropped here, so clockSeed must run before the
    // next readKey to take one.
    if (tokens_.front().kind == ScriptToken::Snap) writeSnapshot();
    tokens_.pop_front();
  }
  if (tokens_.empty()) {
    // ended_ keeps the final snapshot to one, even when later calls reach this point and throw
    // again.
    if (!ended_) {
      ended_ = true;
      writeSnapshot();
    }
    throw InputEnded();
  }
}

void ScriptTerminal::waitForKey() { takeSnaps(); }

RawKey ScriptTerminal::readKey() {
  takeSnaps();
  // The front is now a Key or an Interrupt; an Interrupt token yields Esc.
  RawKey k = tokens_.front().key;
  tokens_.pop_front();
  return k;
}

uint32_t ScriptTerminal::clockSeed(uint32_t fromClock) {
  // Only Snap and Seed tokens are passed over: with Snap, Seed 5, Enter queued it returns 5 and
  // the Snap stays. It returns right after erase, so the invalidated iterator is never used.
  for (auto it = tokens_.begin(); it != tokens_.end() && it->kind != ScriptToken::Key &&
                                  it->kind != ScriptToken::Interrupt;
       ++it) {
    if (it->kind == ScriptToken::Seed) {
      const uint32_t seed = it->seed;
      tokens_.erase(it);
      return seed;
    }
  }
  return fromClock;
}

bool ScriptTerminal::keyPressed() {
  // Plain keys never count as pressed, so running work is interrupted only where the script writes
  // <Interrupt>.
  return !tokens_.empty() && tokens_.front().kind == ScriptToken::Interrupt;
}

}  // namespace platform
