// The field editors of the dialogs, their two word tables and the pop-up list.
// Every editor leaves the key that ended it in st.ui.dialog.lastKey (readKey codes);
// F1 to F3 go to st.dialogHotKeyHook as raw scan codes 59..61.
#pragma once
#include <cstdint>
#include <string>

#include "core/program_state.h"

namespace ui {

// Two-word choices, kinds 1..13; value 0 is the first word, 1 the second.
std::string choiceWord(int kind, int value);
// The list entries 1..35 (estimators, entry modes, printer devices).
std::string listEntry(int n);

// Accepted characters of text fields: the general set is 32..175.
void setAcceptedChars(core::ProgramState& st, const std::string& chars);
void setGeneralChars(core::ProgramState& st);
// Characters of a path on this host: "/", ".", "-", "_", digits and letters,
// and the code page's accented letters that can be typed (the host gets them
// as UTF-8).
std::string hostPathChars();

void editText(core::ProgramState& st, std::string& text, int column, int row, int width);
void editInteger(core::ProgramState& st, int16_t& value, int minimum, int maximum, int column,
                 int row);
// Returns the new value; 0 stands for a blank field.
int32_t editLongInteger(core::ProgramState& st, int32_t value, int column, int row,
                        int32_t minimum, int32_t maximum);
// A blank field gives the system-missing value.
void editReal(core::ProgramState& st, double& value, int decimals, int column, int row,
              double minimum, double maximum);
void editToggle(core::ProgramState& st, int column, int row, uint8_t& value, int kind);
void editListChoice(core::ProgramState& st, int column, int row, int first, int last,
                    uint8_t& value, bool openAtOnce);
// The framed pop-up list of entries first..last with its top-left corner at (left, top).
void pickFromList(core::ProgramState& st, int left, int top, int first, int last,
                  uint8_t& value);

// The time of day as a seed: low 16 bits hour * 256 + minute, high 16 bits
// second * 256 + hundredths.
int32_t clockSeed();

}  // namespace ui
