// The rows every dialog is made of: one per option field (1..102) and one per
// dialog. The dialog loop, the layouts, the readable option text and the help
// topics all read these rows, so a new dialog is rows here and nothing else.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace ui {

enum class FieldEditor : uint8_t {
  None,  // no editor: the dialog passes the number over
  Text,
  Integer,
  LongInteger,  // blank stands for 0
  Real,         // blank stands for the system-missing value
  Toggle,
  List,
};

// The characters a text field accepts.
enum class FieldChars : uint8_t {
  General,       // 32..175, typed letters become capitals
  HostPath,      // a path on this host, typed as it is
  KeyboardName,  // a keyboard-data file name, typed as it is
  Operator,      // a selection operator
};

// What a field's value must pass after its editor, or what follows it.
enum class FieldCheck : uint8_t {
  None,
  CreatableFile,      // a changed name must be creatable (the report file)
  ExistingDirectory,  // must name a directory
  PresentPrinter,     // a picked printer port must be present
  NotZero,            // a real that must not be 0
  Selection,          // judged and resolved by the case selection rules
};

// Where a field's value lives.
enum class FieldHome : uint8_t {
  Options,           // the OptionSet member at `offset`
  SelectionSwitch,   // the run state's selection switch, changed at once
  KeyboardFileName,  // the name keyboard data are saved under
};

struct OptionField {
  uint8_t number = 0;
  uint8_t items = 0;  // simulation items served (bit 1..3); 0 for every dialog
  const char* label = "";
  FieldEditor editor = FieldEditor::None;
  int column = 0, row = 0;  // of the value; the label ends where it starts
  bool rowPlusItem = false;  // row + simulation item
  int labelColumn = 0;       // a label that stands apart from its value (0: none does)
  int width = 0;             // text fields
  int kind = 0;              // toggle kind, or the first list entry
  int last = 0;              // the last list entry
  double minimum = 0, maximum = 0;
  int decimals = 0;          // real fields
  int shownWidth = 0;        // a real drawn narrower when the dialog opens (0: 10)
  bool blankWhenMissing = false;  // a real drawn only when it is not system-missing
  FieldChars chars = FieldChars::General;
  FieldCheck check = FieldCheck::None;
  FieldHome home = FieldHome::Options;
  std::ptrdiff_t onlyWhen = -1;  // OptionSet switch that must be on for the field to edit
  bool choosesSecondDialog = false;  // its estimator opens that estimator's group fields
  int topic = 42;                // help topic of F1
  const char* option = "";       // OptionSet member name, as the option text writes it
  std::ptrdiff_t offset = -1;    // of that member
  int size = 0;                  // bytes of that member (a text: its length byte too)

  int capacity() const { return size - 1; }
  bool keepsCase() const {
    return chars == FieldChars::HostPath || chars == FieldChars::KeyboardName;
  }
  bool serves(int item) const { return items == 0 || (items >> item & 1) != 0; }

  OptionField help(int t) const { OptionField f = *this; f.topic = t; return f; }
  OptionField accepting(FieldChars c) const { OptionField f = *this; f.chars = c; return f; }
  OptionField checkedBy(FieldCheck c) const { OptionField f = *this; f.check = c; return f; }
  OptionField livingIn(FieldHome h) const { OptionField f = *this; f.home = h; return f; }
  OptionField forItems(uint8_t mask) const { OptionField f = *this; f.items = mask; return f; }
  OptionField labelAt(int c) const { OptionField f = *this; f.labelColumn = c; return f; }
  OptionField plusItem() const { OptionField f = *this; f.rowPlusItem = true; return f; }
  OptionField editedWhen(std::ptrdiff_t sw) const {
    OptionField f = *this;
    f.onlyWhen = sw;
    return f;
  }
  OptionField followedByDialog() const {
    OptionField f = *this;
    f.choosesSecondDialog = true;
    return f;
  }
  OptionField shownIn(int w) const {
    OptionField f = *this;
    f.shownWidth = w;
    f.blankWhenMissing = true;
    return f;
  }
};

// A line across a dialog between groups of fields.
enum class Divider : uint8_t {
  None,
  Joined,  // joins both sides of the frame, in the frame colour
  Inner,   // inside the frame, in the menu colour
};

// A dialog: the fields first..last, framed from `left` to `right` and from the
// row above its first field row to the row below its last. No dialog draws a
// title; `name` names it (its golden screen is dialog_<name>.txt, with the
// command's item for a dialog that several commands open).
struct OptionDialog {
  const char* name;
  int first, last;
  int left, right;
  Divider divider = Divider::None;
  int dividerRow = 0;
  bool dividerPlusItem = false;
};

std::span<const OptionField> fieldTable();
std::span<const OptionDialog> dialogTable();

// The field of that number in simulation item `item` (1..3), its row resolved;
// editor None for a number no dialog edits.
OptionField optionField(int number, int item);

// The dialog whose first field is `first`, or null.
const OptionDialog* optionDialog(int first);

}  // namespace ui
