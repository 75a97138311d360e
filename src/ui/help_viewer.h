// The help viewer: one topic of the help file ORDINEX.HLP in a window, with
// paging through continued topics.
#pragma once
#include <string>
#include <vector>

#include "core/program_state.h"

namespace ui {

// The help file's pair alphabets for the compact coding of its lines.
inline const std::string helpAlphabetA = " aeiohn";
inline const std::string helpAlphabetB = " abcdefgilmnoprstuv";
inline constexpr int helpTopicLines = 15;  // a title and 14 lines of text
inline constexpr int helpTextWidth = 62;
inline constexpr int firstFieldTopic = 42;  // topics below are general or menu topics
// Inside help text: the bytes that switch to the emphasis colour and back.
inline constexpr char helpEmphasisOn = char(30), helpEmphasisOff = char(31);

inline const char* const helpFileName = "ORDINEX.HLP";

// Topic t continues topic t - 1.
bool isContinuedTopic(int topic);
// The topic of a menu position (item 0: the menu itself).
int menuHelpTopic(int menu, int item);

// Shows the topic; returns when the user leaves the window.
void showHelp(core::ProgramState& st, int topic);
// One expanded help line at (column, row), with its colour switches.
void writeHelpLine(core::ProgramState& st, const std::string& text, int column, int row);

inline constexpr int helpTopicCount = 70;

// One source file of help topics: its name (for messages) and its text.
struct HelpSourceFile {
  std::string name;
  std::string text;
};

// Turns help sources into the help file's lines, before coding: topic t takes
// lines (t - 1) x 15 + 1 to t x 15, the title first, "{" and "}" turned into
// the emphasis switches. Returns "" or a message naming the file and line of
// the first fault (line too wide, too many lines, unbalanced brace, a topic
// missing, twice or out of range, a character that is not plain ASCII).
std::string buildHelpLines(const std::vector<HelpSourceFile>& sources,
                           std::vector<std::string>& lines);

// The compact coding of a help line (runs, pairs of the help alphabets,
// quoted bytes); expandHelpLine gives the text back.
std::string compressHelpLine(const std::string& text);
std::string expandHelpLine(const std::string& line);

}  // namespace ui
