// Editing one option field as its row says: the editor, the characters it
// accepts, where its value lives and the acceptance test it must pass.
#pragma once
#include <string>

#include "core/program_state.h"
#include "ui/dialog_table.h"

namespace ui {

// The simulation item (1 Univariate, 2 Bivariate, 3 Random) of the command under way.
int simulationItem(const core::ProgramState& st);

// True when the dialog passes the field over with the options `opts` as edited.
bool fieldPassedOver(const core::OptionSet& opts, int number, int item);

// Runs the editor of one field on `opts` (the dialog's private copy), with the
// acceptance test of its row; leaves the ending key in st.ui.dialog.lastKey.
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
