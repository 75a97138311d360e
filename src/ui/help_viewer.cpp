/*
 * Builds, codes and shows the help file, which holds 15 lines for each of 70 topics, one coded
 * line per file line. buildHelpLines turns source text into uncoded lines with emphasis bytes,
 * compressHelpLine codes each one, and expandHelpLine undoes it through report::expandReportLine
 * with the same two alphabets. showHelp opens the file once and loops, redrawing the topic after
 * each paging key; any other key closes the window.
 */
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

const std::string& runChars = report::compactRunChars;

}  // namespace

// PgDn from topic t needs t + 1 in this list and PgUp needs t itself, so topics 1 to 4 page as one
// chain and topic 5 has no neighbours.
bool isContinuedTopic(int topic) {
  static const int continued[] = {2, 3, 4, 7, 8, 9, 43, 49, 51, 52, 56, 63, 65, 69};
  return std::find(std::begin(continued), std::end(continued), topic) != std::end(continued);
}

// Menu 1 item 0 gives 5 and item 1 gives 6; otherwise the topic is base + item + 7, so menu 2 item
// 0 is 14 and menu 6 item 3 is 41. A menu outside 1..6 gives 5 and a negative item counts as 0.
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
    // A run of 3 to 200 equal characters found in runChars becomes the character's index + 1 and
    // the length + 32: five of the character at index 0 give bytes 1 and 37.
    if (k >= 3) {
      out += char(run + 1);
      out += char(k + 32);
      i += k;
      continue;
    }
    size_t pa = a.find(char(c));
    size_t pb = i + 1 < n ? b.find(text[i + 1]) : std::string::npos;
    // A character of alphabet A followed by one of B becomes 123 + pa x 19 + pb, spanning
    // 123..255: " a" gives 124 and "ab" gives 123 + 19 + 2 = 144.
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

namespace {

// A source line with "{" and "}" turned into the colour switches; "" or the fault.
std::string emphasised(const std::string& text, std::string& out, size_t& shown) {
  out.clear();
  shown = 0;
  bool on = false;
  for (char c : text) {
    if (c == '{' || c == '}') {
      if ((c == '{') == on) return on ? "\"{\" inside emphasis" : "\"}\" without \"{\"";
      on = !on;
      out += on ? helpEmphasisOn : helpEmphasisOff;
    } else if (c < 32 || c > 126) {
      return "character that is not plain ASCII";
    } else {
      out += c;
      ++shown;
    }
  }
  return on ? "\"{\" not closed" : "";
}

}  // namespace

std::string buildHelpLines(const std::vector<HelpSourceFile>& sources,
                           std::vector<std::string>& lines) {
  lines.assign(size_t(helpTopicCount * helpTopicLines), "");
  // seen spans all sources, so a topic given in two files is a fault, while topic restarts at 0
  // with each file, which must give an "@" line before any text.
  std::vector<bool> seen(size_t(helpTopicCount + 1), false);
  for (const auto& src : sources) {
    int topic = 0, used = 0, lineNo = 0;
    std::vector<std::string> pending;  // blank lines kept only when text follows
    size_t pos = 0;
    while (pos < src.text.size()) {
      size_t end = src.text.find('\n', pos);
      if (end == std::string::npos) end = src.text.size();
      std::string line = src.text.substr(pos, end - pos);
      pos = end + 1;
      ++lineNo;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      auto fault = [&](const std::string& what) {
        return src.name + ":" + std::to_string(lineNo) + ": " + what;
      };
      if (!line.empty() && line[0] == '#') continue;
      if (!line.empty() && line[0] == '@') {
        size_t digits = line.find_first_not_of("0123456789", 1);
        if (digits == 1) return fault("\"@\" needs a topic number");
        topic = std::stoi(line.substr(1, digits - 1));
        if (topic < 1 || topic > helpTopicCount) return fault("topic number out of range");
        if (seen[size_t(topic)]) return fault("topic " + std::to_string(topic) + " given twice");
        seen[size_t(topic)] = true;
        std::string title, text;
        size_t shown = 0;
        if (digits != std::string::npos) title = line.substr(digits);
        title = title.substr(std::min(title.size(), title.find_first_not_of(' ')));
        std::string why = emphasised(title, text, shown);
        if (!why.empty()) return fault(why);
        // 63 is the width the title is centred in when shown.
        if (shown > 63) return fault("title wider than 63 columns");
        lines[size_t((topic - 1) * helpTopicLines)] = text;
        used = 0;
        pending.clear();
        continue;
      }
      if (topic == 0) {
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        return fault("text before the first topic");
      }
      std::string text;
      size_t shown = 0;
      std::string why = emphasised(line, text, shown);
      if (!why.empty()) return fault(why);
      // One column is kept free on the right, to match the blank on the left.
      if (shown > size_t(helpTextWidth - 1))
        return fault("line wider than " + std::to_string(helpTextWidth - 1) + " columns");
      // A line of blanks, or of braces only like "{}", waits in pending and is written only when
      // text follows, so a topic's trailing blank lines are dropped.
      if (shown == 0 || text.find_first_not_of(' ') == std::string::npos) {
        pending.push_back("");
        continue;
      }
      pending.push_back(text);
      // Waiting blanks count toward the 14 text lines: with 12 used and two blanks pending, the
      // next text line makes 15 and is a fault.
      if (used + int(pending.size()) > helpTopicLines - 1)
        return fault("topic " + std::to_string(topic) + " has more than " +
                     std::to_string(helpTopicLines - 1) + " lines");
      // Text line j of topic t goes to index (t - 1) x 15 + j, right after the title at (t - 1) x
      // 15.
      for (auto& p : pending) lines[size_t((topic - 1) * helpTopicLines + 1 + used++)] = p;
      pending.clear();
    }
  }
  for (int t = 1; t <= helpTopicCount; ++t)
    if (!seen[size_t(t)]) return "topic " + std::to_string(t) + " is missing";
  return "";
}

std::string expandHelpLine(const std::string& line) {
  return report::expandReportLine(line, helpAlphabetA, helpAlphabetB);
}

void writeHelpLine(core::ProgramState& st, const std::string& text, int column, int row) {
  auto& s = st.screen;
  uint8_t bg = s.colours.desktopBg;
  // The whole width is cleared first so a shorter line leaves nothing of the one before; the
  // emphasis bytes change the colour without taking a column.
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
  // The bottom edge is redrawn first, wiping the hints of the topic shown before.
  screen::writeString(s, 10, bottom, frame, std::string(61, char(0xCD)));
  if (topic > 4) screen::writeString(s, 10, bottom, frame, " F1 More help ");
  bool down = isContinuedTopic(topic + 1);
  if (down) screen::writeString(s, 65, bottom, frame, " PgDn ");
  if (isContinuedTopic(topic))
    screen::writeString(s, down ? 60 : 65, bottom, frame, down ? " PgUp/" : " PgUp ");

  platform::seekText(file, 0);
  std::string line;
  // The file is read from its start on every redraw: topic 3 skips 30 lines to reach its title.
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
  const std::string& dir = st.helpDirectory.empty() ? st.programDirectory : st.helpDirectory;
  int err = platform::openText(file, dir + helpFileName);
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
      // F1 leads from a general or menu topic to topic 1, and from a field topic to the topic of
      // the current menu position.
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
