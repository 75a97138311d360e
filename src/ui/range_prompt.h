// The RANGE prompt of a Lotus worksheet, handed to the data module when a
// worksheet is opened.
#pragma once
#include <string>

#include "core/program_state.h"

namespace ui {

inline constexpr int rangeHelpTopic = 70;

// A small framed window asking for the range: edits `text` (16 characters,
// letters in capitals) and returns false when the user left with Escape. F1
// shows the help topic on ranges.
bool askLotusRange(core::ProgramState& st, std::string& text);

}  // namespace ui
