// The dictionary of the open data set and the X and Y variable lists.
#pragma once
#include <string>

#include "core/program_state.h"

namespace data {

// Start-up: zeroes the case block, clears the dictionary, sets up the two
// keyboard variables "KEYBRD1" and "KEYBRD2" and makes every keyboard value missing.
void setUpDataSet(core::ProgramState& st);

// Forgets the open data set: gives back its memory, empties both variable
// lists, clears variables 1 to 500 and their labels, closes the data set.
// The data file itself stays open (see closeDataSource).
void newDictionary(core::ProgramState& st);

// Closes the data file of the data set, if one is open.
void closeDataSource(core::ProgramState& st);

// Gives variable v (1..500) its label, cut to 60 characters, charging the
// memory of the data set; false when memory is short (the label stays empty).
bool setVariableLabel(core::ProgramState& st, int v, const std::string& text);

// Rebuilds the X and Y lists from the marks: "x" and "z" go to the X list,
// "y" and "z" to the Y list, in variable order.
void buildVarLists(core::ProgramState& st);

}  // namespace data
