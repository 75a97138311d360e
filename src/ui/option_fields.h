// The numbered option fields (1..102): label, editor, place on the screen and
// the option it edits, and the acceptance tests of the special fields.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/program_state.h"

namespace ui {

enum class FieldEditor : uint8_t {
  None,         // no editor: the dialog passes the number over
  Text,
  Integer,
  LongInteger,
  Real,
  Toggle,
  List,
  Selection,    // a text of the Selection dialog, checked by the case selection rules
};

struct OptionField {
  uint8_t number = 0;
  const char* label = "";
  FieldEditor editor = FieldEditor::None;
  int column = 0, row = 0;  // row + i for the simulation fields (i = menu item 1..3)
  bool rowPlusItem = false;
  int width = 0;            // text fields
  int capacity = 0;         // of a text member of the OptionSet
  int kind = 0;             // toggle kind, or the first list entry
  int last = 0;             // the last list entry
  double minimum = 0, maximum = 0;
  int decimals = 0;         // real fields
  std::ptrdiff_t offset = -1;  // of the OptionSet member; -1 for state outside it
};

// The field of that number; editor None for a number the table does not hold.
// The simulation fields (70..86) depend on the item i of the Bootstrap menu.
OptionField optionField(int number, int item);

// The simulation item (1 Univariate, 2 Bivariate, 3 Random) of the command under way.
int simulationItem(const core::ProgramState& st);

// True when the dialog passes the field over with the options `opts` as edited.
bool fieldPassedOver(const core::OptionSet& opts, int number);

// Runs the editor of one field on `opts` (the dialog's private copy), with the
// acceptance test of a special field; leaves the ending key in st.ui.dialog.lastKey.
// Returns false when the field must be edited again (a selection field refused).
bool runOptionField(core::ProgramState& st, core::OptionSet& opts, int number);

// Acceptance tests of a typed path in its host (UTF-8) form, each returning an
// I/O result code (0 accepts).
// A report file name must be creatable; an existing file is opened without
// being truncated and left in place.
int testReportFileName(const std::string& name);
// A data directory must exist; empty means the current directory.
int testDataDirectory(const std::string& path);

}  // namespace ui
