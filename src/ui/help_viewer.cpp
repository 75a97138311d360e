#include "ui/help_viewer.h"

#include <algorithm>

#include "platform/text_file.h"
#include "report/compact_coding.h"
#include "report/io_errors.h"
#include "report/text_ops.h"
#include "screen/screen.h"

namespace ui {

using screen::attr;
namespace key = screen::key;

namespace {

constexpr int left = 8, top = 5, right = 72, bottom = 22;

// The characters of the compact coding's runs, codes 1 to 8.
const std::string runChars = std::string(" 0") + char(0xDC) + ".-" + char(0xC4) + char(0xF9) + "X";

}  // namespace

bool isContinuedTopic(int topic) {
  static const int continued[] = {2, 3, 4, 7, 8, 9, 43, 49, 51, 52, 56, 63, 65, 69};
  return std::find(std::begin(continued), std::end(continued), topic) != std::end(continued);
}

int menuHelpTopic(int menu, int item) {
  static const int base[7] = {0, 1, 7, 12, 17, 22, 31};
  if (menu < 1 || menu > 6) return 5;
  int k = base[menu] + std::max(item, 0);
  if (k == 1) return 5;
  if (k == 2) return 6;
  return k + 7;
}

std::string compressHelpLine(const std::string& text) {
  const std::string& a = helpAlphabetA;
  const std::string& b = helpAlphabetB;
  std::string out;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t run = runChars.find(char(c));
    size_t k = 0;
    while (run != std::string::npos && i + k < n && text[i + k] == text[i] && k < 200) ++k;
    if (k >= 3) {
      out += char(run + 1);
      out += char(k + 32);
      i += k;
      continue;
    }
    size_t pa = a.find(char(c));
    size_t pb = i + 1 < n ? b.find(text[i + 1]) : std::string::npos;
    if (pa != std::string::npos && pb != std::string::npos) {
      out += char(123 + pa * b.size() + pb);
      i += 2;
    } else if (c <= 9 || c >= 123) {
      out += '\0';
      out += char(c);
      ++i;
    } else {
      out += char(c);
      ++i;
    }
  }
  return out;
}

std::string expandHelpLine(const std::string& line) {
  return report::expandReportLine(line, helpAlphabetA, helpAlphabetB);
}

void writeHelpLine(core::ProgramState& st, const std::string& text, int column, int row) {
  auto& s = st.screen;
  uint8_t bg = s.colours.desktopBg;
  screen::clearArea(s, column, row, column + helpTextWidth - 1, row, screen::colour::White, bg);
  uint8_t current = attr(screen::colour::White, bg);
  int col = column;
  for (char c : text) {
    if (c == helpEmphasisOff) {
      current = attr(screen::colour::White, bg);
    } else if (c == helpEmphasisOn) {
      current = attr(screen::colour::Yellow, bg);
    } else if (col < column + helpTextWidth) {  // never over the frame
      screen::writeString(s, col++, row, current, std::string(1, c));
    }
  }
}

namespace {

void drawTopic(core::ProgramState& st, platform::TextReader& file, int topic) {
  auto& s = st.screen;
  uint8_t frame = attr(screen::colour::White, s.colours.desktopBg);
  screen::writeString(s, 10, bottom, frame, std::string(61, char(0xCD)));
  if (topic > 4) screen::writeString(s, 10, bottom, frame, " F1 More help ");
  bool down = isContinuedTopic(topic + 1);
  if (down) screen::writeString(s, 65, bottom, frame, " PgDn ");
  if (isContinuedTopic(topic)) screen::writeString(s, down ? 60 : 65, bottom, frame, down ? " PgUp/" : " PgUp ");

  platform::seekText(file, 0);
  std::string line;
  for (int i = 0; i < (topic - 1) * helpTopicLines; ++i)
    if (!platform::readTextLine(file, line)) break;
  std::string title;
  if (platform::readTextLine(file, line)) title = expandHelpLine(line);
  std::erase(title, helpEmphasisOn);
  std::erase(title, helpEmphasisOff);
  screen::writeString(s, left + 1, top + 1, attr(s.colours.highlightFg, s.colours.desktopBg),
                      report::centerText(title.substr(0, 63), 63));
  for (int k = 2; k <= helpTopicLines; ++k) {
    std::string text;
    if (platform::readTextLine(file, line)) text = expandHelpLine(line);
    writeHelpLine(st, text, 10, top + 1 + k);
  }
}

}  // namespace

void showHelp(core::ProgramState& st, int topic) {
  auto& s = st.screen;
  screen::openBox(s, left, top, right, bottom, screen::colour::White, s.colours.desktopBg, 2);
  platform::TextReader file;
  int err = platform::openText(file, st.programDirectory + helpFileName);
  if (err != 0) {
    report::checkIo(st, report::ioCodeFromErrno(err));
    screen::closeBox(s);
    return;
  }
  topic = std::max(topic, 1);
  while (true) {
    drawTopic(st, file, topic);
    int k = screen::readKey(s);
    if (k == key::F1) {
      topic = topic < firstFieldTopic ? 1 : menuHelpTopic(st.currentMenu, st.currentItem);
    } else if (k == key::PgDn) {
      if (isContinuedTopic(topic + 1)) ++topic;
    } else if (k == key::PgUp) {
      if (isContinuedTopic(topic)) --topic;
    } else {
      break;
    }
  }
  platform::closeText(file);
  screen::closeBox(s);
}

}  // namespace ui
