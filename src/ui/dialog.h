// Option dialogs: a contiguous range of option fields edited on a private copy
// of the options, and the pick list of the entry-mode switch.
#pragma once
#include "core/program_state.h"

namespace ui {

// The framed dialog window with " F10-Continue " in its bottom border.
void openDialogFrame(core::ProgramState& st, int left, int top, int right, int bottom);

// Draws the dialog whose first field is `first` with the values of `opts`, as
// its dialog row and the rows of its fields say.
void drawDialogLayout(core::ProgramState& st, const core::OptionSet& opts, int first);

// Edits fields first..last until Esc or F10. Any exit but Esc copies the edits
// back (re-creating the report file under a changed name and re-opening the
// printer); Esc sets st.dialogCancelled and leaves the options as they were.
// A field that chooses a second dialog (the estimator of the pair simulations)
// chains the group fields its estimator needs. The simulation item is taken
// from st.commandCode (601..603).
void runOptionDialog(core::ProgramState& st, int first, int last);

// The entry-mode switch: the FILE / KEYBOARD pick list at once, with the
// current mode preselected; sets keyboardMode and the menu item text, rebuilds
// the variable lists and restores the menu screen. Esc keeps the mode.
void entryModePick(core::ProgramState& st);

}  // namespace ui
