// The hot-key hook that the menu bar and the dialogs call with every key.
#pragma once
#include "core/program_state.h"

namespace app {

// Help topic of a dialog field.
int fieldHelpTopic(int field);

// F1 help, F2 report browser, F3 variable chooser, F9/F10 form feed. Menu-bar
// keys come as key codes with the highlighted position; dialog keys as bare
// scan codes.
void hotKeyHook(core::ProgramState& st, int key, int menu, int item);

}  // namespace app
