#include "ui/dialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/constants.h"
#include "data/case_selection.h"
#include "data/dictionary.h"
#include "report/destinations.h"
#include "report/io_errors.h"
#include "report/number_format.h"
#include "report/report_file.h"
#include "report/report_writer.h"
#include "report/text_ops.h"
#include "screen/screen.h"
#include "ui/editors.h"
#include "ui/menu_bar.h"
#include "ui/option_fields.h"

namespace ui {

namespace {

namespace k = screen::key;

uint8_t normalAttr(const core::ProgramState& st) {
  return screen::attr(st.screen.colours.panelFg, st.screen.colours.panelBg);
}

template <typename T>
T valueAt(const core::OptionSet& o, std::ptrdiff_t off) {
  T v;
  std::memcpy(&v, reinterpret_cast<const char*>(&o) + off, sizeof v);
  return v;
}

// A field's value as the dialog shows it when it opens.
std::string shownValue(const core::ProgramState& st, const core::OptionSet& o,
                       const OptionField& f) {
  switch (f.editor) {
    case FieldEditor::None: return "";
    case FieldEditor::Toggle:
      return choiceWord(f.kind, f.home == FieldHome::SelectionSwitch
                                    ? st.run.selectionOn
                                    : valueAt<uint8_t>(o, f.offset));
    case FieldEditor::List: return listEntry(valueAt<uint8_t>(o, f.offset));
    case FieldEditor::Integer: return std::to_string(valueAt<int16_t>(o, f.offset));
    case FieldEditor::LongInteger: {
      const int32_t v = f.size == 4 ? valueAt<int32_t>(o, f.offset) : valueAt<int16_t>(o, f.offset);
      return v == 0 ? "" : std::to_string(v);
    }
    case FieldEditor::Real: {
      const double v = valueAt<double>(o, f.offset);
      if (f.blankWhenMissing && v == core::systemMissing) return "";
      return report::formatNumberLeft(st, v, f.shownWidth ? f.shownWidth : 10, f.decimals);
    }
    case FieldEditor::Text: {
      if (f.home == FieldHome::KeyboardFileName) return st.ui.dialog.keyboardFileName;
      const char* p = reinterpret_cast<const char*>(&o) + f.offset;
      return std::string(p + 1, std::min<size_t>(uint8_t(p[0]), size_t(f.capacity())));
    }
  }
  return "";
}

// The rows of the fields a dialog shows in simulation item `item`, from the
// first to the last that serves it.
std::vector<OptionField> dialogFields(const OptionDialog& d, int item) {
  std::vector<OptionField> out;
  for (int n = d.first; n <= d.last; ++n) {
    OptionField f = optionField(n, item);
    if (f.editor != FieldEditor::None) out.push_back(f);
  }
  return out;
}

void drawDivider(core::ProgramState& st, const OptionDialog& d, int item) {
  auto& s = st.screen;
  const int row = d.dividerRow + (d.dividerPlusItem ? item : 0);
  const std::string line(size_t(d.right - d.left - 1), '\xC4');
  if (d.divider == Divider::Joined)
    screen::writeString(s, d.left, row, normalAttr(st), "\xC3" + line + "\xB4");
  else if (d.divider == Divider::Inner)
    screen::writeString(s, d.left + 1, row, screen::attr(s.colours.menuFg, s.colours.menuBg), line);
}

// Closes the boxes opened since the depth `depth`, the dialog's own among them.
void closeDialogBoxes(core::ProgramState& st, size_t depth) {
  while (st.screen.boxes.size() > depth) screen::closeBox(st.screen);
}

// The group fields an estimator needs, as a second dialog.
bool estimatorDialog(int estimator, int& first, int& last) {
  switch (estimator) {
    case 12:
    case 14:
    case 15: first = 55, last = 57; return true;
    case 13: first = 65, last = 66; return true;
    case 16: first = 30, last = 31; return true;
    case 19: first = 101, last = 102; return true;
    case 20: first = 46, last = 48; return true;
    default: return false;
  }
}

}  // namespace

void openDialogFrame(core::ProgramState& st, int left, int top, int right, int bottom) {
  auto& s = st.screen;
  const auto& c = s.colours;
  screen::openBox(s, left, top, right, bottom, c.panelFg, c.panelBg, 1);
  screen::writeString(s, right - 15, bottom, screen::attr(c.highlightFg, c.panelBg), " F10");
  screen::writeString(s, right - 11, bottom, normalAttr(st), "-Continue ");
}

void drawDialogLayout(core::ProgramState& st, const core::OptionSet& o, int first) {
  const OptionDialog* d = optionDialog(first);
  if (!d) return;
  const int item = simulationItem(st);
  const std::vector<OptionField> fields = dialogFields(*d, item);
  if (fields.empty()) return;
  int top = fields.front().row, bottom = top;
  for (const OptionField& f : fields) top = std::min(top, f.row), bottom = std::max(bottom, f.row);
  st.report.windowTextAttr = normalAttr(st);
  openDialogFrame(st, d->left, top - 1, d->right, bottom + 1);
  drawDivider(st, *d, item);
  for (const OptionField& f : fields) {
    const std::string label = f.label;
    const int labelColumn = f.labelColumn ? f.labelColumn : f.column - int(label.size());
    if (!label.empty()) screen::writeString(st.screen, labelColumn, f.row, normalAttr(st), label);
    const std::string value = shownValue(st, o, f);
    if (!value.empty()) screen::writeString(st.screen, f.column, f.row, normalAttr(st), value);
  }
}

namespace {

// Leaving the Selection dialog with F10 checks every condition field as leaving
// it with Tab does, so that a condition never drops out unseen: the first field
// refused (its error shown), or 0 when all pass.
int refusedSelectionField(core::ProgramState& st, core::OptionSet& work) {
  for (int field : {21, 23, 25, 27}) {
    const std::string message = data::leaveSelectionField(st, work, field, false);
    if (message.empty()) continue;
    report::showErrorWindow(st, message);
    return field;
  }
  return 0;
}

// Runs one dialog; at the end closes the window stack down to `depth`.
void runDialog(core::ProgramState& st, int first, int last, size_t depth) {
  auto& d = st.ui.dialog;
  st.dialogCancelled = false;
  const std::string savedName = st.options.reportFileName.str();
  core::OptionSet work = st.options;
  const int item = simulationItem(st);
  drawDialogLayout(st, work, first);
  int current = first;
  bool backwards = false;  // a passed-over field keeps the direction of travel
  int passedOver = 0;      // fields passed over in a row
  for (;;) {
    d.lastKey = 0;
    d.upperCase = true;
    bool accepted = true;
    if (!fieldPassedOver(work, current, item)) {
      accepted = runOptionField(st, work, current);
      passedOver = 0;
      backwards = d.lastKey == k::ShiftTab || d.lastKey == k::Up;
    } else if (++passedOver > last - first) {
      d.lastKey = k::F10;  // a range with nothing to edit ends at once
    }
    d.upperCase = false;
    // A refused selection field is edited again, whichever key left it.
    if (!accepted) continue;
    if (d.lastKey == k::F10 && first == 20) {
      if (int refused = refusedSelectionField(st, work)) {
        current = refused;
        continue;
      }
    }
    if (d.lastKey == k::Escape || d.lastKey == k::F10) break;
    // The keyboard-data file name is the only field of its dialog: Enter saves.
    if (first == 19 && d.lastKey == k::Enter) break;
    if (backwards)
      current = current <= first ? last : current - 1;
    else
      current = current >= last ? first : current + 1;
  }
  st.dialogCancelled = d.lastKey == k::Escape;
  setGeneralChars(st);
  if (!st.dialogCancelled) {
    if (work.reportFileName.str() != savedName)
      report::checkIo(st, report::openReportFile(st, work.reportFileName.str()));
    st.options = work;
    if (st.options.outputToPrinter) report::openPrinter(st, st.options.printerDevice);
  }
  // The case selection's constants follow its texts however the dialog was left.
  bool selection = false;
  int second = 0, secondLast = 0;
  for (int n = first; n <= last; ++n) {
    const OptionField f = optionField(n, item);
    selection = selection || f.check == FieldCheck::Selection;
    if (!st.dialogCancelled && f.choosesSecondDialog)
      estimatorDialog(valueAt<uint8_t>(st.options, f.offset), second, secondLast);
  }
  if (selection) data::resolveSelection(st);
  if (second != 0) {
    // The second dialog closes the first one's box with its own.
    runDialog(st, second, secondLast, depth);
    return;
  }
  closeDialogBoxes(st, depth);
  restoreMenuScreen(st);
  screen::gotoCell(st.screen, st.reportCursorX, st.reportCursorY);
  d.lastKey = k::Space;
}

}  // namespace

void runOptionDialog(core::ProgramState& st, int first, int last) {
  runDialog(st, first, last, st.screen.boxes.size());
}

void entryModePick(core::ProgramState& st) {
  uint8_t value = st.keyboardMode ? 29 : 28;
  editListChoice(st, 14, 5, 28, 29, value, true);
  if (st.ui.dialog.lastKey != k::Escape) st.keyboardMode = value == 29;
  setEntryModeText(st, st.keyboardMode);
  data::buildVarLists(st);
  restoreMenuScreen(st);
}

}  // namespace ui
