/*
 * Edits one option field as its OptionField row describes, on the dialog's copy of the options.
 * Most values sit inside OptionSet at the row's byte offset: getAt and setAt copy fixed-size
 * numbers, while textAt and setTextAt handle a length byte followed by up to the field's capacity
 * of characters. runOptionField picks the editor from the row; each editor reads the value, runs
 * the shared editing routine, repeats while the row's check fails, then writes the value back. The
 * selection switch and the keyboard file name live outside the options, in st.run and the dialog
 * state. testReportFileName and testDataDirectory give the I/O result codes that path fields are
 * checked with.
 */
#include "ui/option_fields.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/case_selection.h"
#include "platform/cp437.h"
#include "report/destinations.h"
#include "report/io_errors.h"
#include "report/text_ops.h"
#include "screen/screen.h"
#include "ui/editors.h"

namespace ui {

namespace {

using core::OptionSet;

// memcpy reads at any offset without alignment rules; the offset must leave sizeof(T) bytes inside
// the OptionSet.
template <typename T>
T getAt(const OptionSet& o, std::ptrdiff_t off) {
  T v;
  std::memcpy(&v, reinterpret_cast<const char*>(&o) + off, sizeof v);
  return v;
}

template <typename T>
void setAt(OptionSet& o, std::ptrdiff_t off, T v) {
  std::memcpy(reinterpret_cast<char*>(&o) + off, &v, sizeof v);
}

// A length byte beyond the capacity (a damaged option file) reads no further than it.
std::string textAt(const OptionSet& o, const OptionField& f) {
  const char* p = reinterpret_cast<const char*>(&o) + f.offset;
  // Example: a length byte of 200 in a 40-character field reads 40 characters.
  return std::string(p + 1, std::min<size_t>(uint8_t(p[0]), size_t(f.capacity())));
}

void setTextAt(OptionSet& o, const OptionField& f, const std::string& s) {
  char* p = reinterpret_cast<char*>(&o) + f.offset;
  // Longer text is cut to capacity: 15 characters into a 12-character field store length 12, and
  // bytes past the new length are left as they were.
  size_t n = std::min(s.size(), size_t(f.capacity()));
  p[0] = char(uint8_t(n));
  std::memcpy(p + 1, s.data(), n);
}

// The characters a keyboard-data file name may hold, and a host path's.
std::string keyboardNameChars() {
  return "!#$%'-0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ\\_`{}" + hostPathChars();
}

// Sets the accepted characters for the field's kind before editing; editTextField puts the general
// set back afterwards.
void setFieldChars(core::ProgramState& st, FieldChars chars) {
  switch (chars) {
    case FieldChars::HostPath: setAcceptedChars(st, hostPathChars()); break;
    case FieldChars::KeyboardName: setAcceptedChars(st, keyboardNameChars()); break;
    case FieldChars::Operator: setAcceptedChars(st, data::operatorCharacters); break;
    case FieldChars::General: setGeneralChars(st); break;
  }
}

void editIntegerField(core::ProgramState& st, OptionSet& opts, const OptionField& f) {
  // Integer fields are 16-bit members.
  int16_t v = getAt<int16_t>(opts, f.offset);
  editInteger(st, v, int(f.minimum), int(f.maximum), f.column, f.row);
  setAt(opts, f.offset, v);
}

// A long integer is kept in 16 or 32 bits, as its member is.
void editLongIntegerField(core::ProgramState& st, OptionSet& opts, const OptionField& f) {
  const int32_t lo = int32_t(f.minimum), hi = int32_t(f.maximum);
  if (f.size == 4) {
    const int32_t v = getAt<int32_t>(opts, f.offset);
    setAt(opts, f.offset, editLongInteger(st, v, f.column, f.row, lo, hi));
    return;
  }
  // A 16-bit member is widened for editing and narrowed back.
  int32_t v = editLongInteger(st, getAt<int16_t>(opts, f.offset), f.column, f.row, lo, hi);
  setAt(opts, f.offset, int16_t(v));
}

void editRealField(core::ProgramState& st, OptionSet& opts, const OptionField& f) {
  double v = getAt<double>(opts, f.offset);
  for (;;) {
    editReal(st, v, f.decimals, f.column, f.row, f.minimum, f.maximum);
    // Only a NotZero field repeats, until the value is non-zero or the edit is cancelled.
    if (f.check != FieldCheck::NotZero || v != 0 || st.dialogCancelled) break;
    report::showErrorWindow(st, "The value must be different from zero");
  }
  setAt(opts, f.offset, v);
}

void editToggleField(core::ProgramState& st, OptionSet& opts, const OptionField& f) {
  // The selection switch is edited in st.run directly, outside the dialog's copy of the options.
  uint8_t& target = f.home == FieldHome::SelectionSwitch
                        ? st.run.selectionOn
                        : *reinterpret_cast<uint8_t*>(reinterpret_cast<char*>(&opts) + f.offset);
  editToggle(st, f.column, f.row, target, f.kind);
}

// Entries 31..33 of the list stand for the ports LPT1..LPT3.
constexpr int firstPortEntry = 31, lastPortEntry = 33;

void editListField(core::ProgramState& st, OptionSet& opts, const OptionField& f) {
  const uint8_t entry = getAt<uint8_t>(opts, f.offset);
  uint8_t v = entry;
  for (;;) {
    editListChoice(st, f.column, f.row, f.kind, f.last, v, false);
    // Escape ends the field without the printer test.
    if (f.check != FieldCheck::PresentPrinter || st.ui.dialog.lastKey == screen::key::Escape)
      break;
    // Only a port the user picks is tested, so a host without parallel ports
    // can still pass through the field on its way to the others.
    if (v == entry || v < firstPortEntry || v > lastPortEntry ||
        report::printerPortPresent(v - firstPortEntry + 1))
      break;
    report::showErrorWindow(st, "Invalid printer port");
  }
  setAt(opts, f.offset, v);
}

// The I/O result of a path field's test of the text as typed (0 accepts).
int pathTest(const core::ProgramState& st, const OptionField& f, const std::string& edited) {
  switch (f.check) {
    case FieldCheck::CreatableFile:
      // An empty name, or the report file name already set, passes without a test.
      if (edited.empty() || edited == st.options.reportFileName.str()) return 0;
      return testReportFileName(platform::toHostText(edited));
    case FieldCheck::ExistingDirectory: return testDataDirectory(platform::toHostText(edited));
    default: return 0;
  }
}

// Edits the text until it passes its test or the edit is left with Esc (which
// restores it); returns the text to keep.
std::string editTextUntilAccepted(core::ProgramState& st, const OptionField& f,
                                  const std::string& original) {
  std::string text = original;
  for (;;) {
    editText(st, text, f.column, f.row, f.width);
    // Escape returns the original text even after refused tries.
    if (st.ui.dialog.lastKey == screen::key::Escape) return original;
    const int code = pathTest(st, f, text);
    if (code == 0) return text;
    // A refused text is reported and edited again.
    report::checkIo(st, code);
  }
}

bool editTextField(core::ProgramState& st, OptionSet& opts, const OptionField& f) {
  auto& d = st.ui.dialog;
  setFieldChars(st, f.chars);
  // The keyboard file name is held in the dialog state, not in the options.
  const bool keyboardName = f.home == FieldHome::KeyboardFileName;
  const std::string text =
      editTextUntilAccepted(st, f, keyboardName ? d.keyboardFileName : textAt(opts, f));
  setGeneralChars(st);
  if (keyboardName) {
    d.keyboardFileName = text;
    return true;
  }
  setTextAt(opts, f, text);
  if (f.check != FieldCheck::Selection) return true;
  // leaveSelectionField is told whether Escape ended the edit; a non-empty message is a refusal,
  // shown here, and false makes the caller edit the field again.
  const std::string message =
      data::leaveSelectionField(st, opts, f.number, d.lastKey == screen::key::Escape);
  if (message.empty()) return true;
  report::showErrorWindow(st, message);
  return false;
}

}  // namespace

int simulationItem(const core::ProgramState& st) {
  // Commands 601 to 603 give items 1 to 3; any other code gives 1.
  int i = st.commandCode - 600;
  return i >= 1 && i <= 3 ? i : 1;
}

bool fieldPassedOver(const core::OptionSet& opts, int number, int item) {
  const OptionField f = optionField(number, item);
  // A field with no editor is always passed over.
  if (f.editor == FieldEditor::None) return true;
  // onlyWhen is the offset of a flag byte in the options; a negative value means no condition, and
  // a zero flag passes the field over.
  return f.onlyWhen >= 0 && getAt<uint8_t>(opts, f.onlyWhen) == 0;
}

int testReportFileName(const std::string& name) {
  std::error_code ec;
  bool existed = std::filesystem::exists(name, ec);
  // errno is cleared so the code reflects only this open.
  errno = 0;
  // An existing file opens for append, so it is not truncated; a new one is created and then
  // removed.
  std::FILE* f = std::fopen(name.c_str(), existed ? "ab" : "wb");
  if (!f) return report::ioCodeFromErrno(errno);
  std::fclose(f);
  if (!existed) std::remove(name.c_str());
  return 0;
}

int testDataDirectory(const std::string& path) {
  // Empty means the current directory and passes.
  if (path.empty()) return 0;
  std::string p = path;
  // A trailing slash is dropped, except from "/" itself.
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  std::error_code ec;
  auto status = std::filesystem::status(p, ec);
  if (ec || !std::filesystem::exists(status)) {
    int err = ec ? ec.value() : ENOENT;
    // A directory that is not there is a path not found.
    return err == ENOENT ? 3 : report::ioCodeFromErrno(err);
  }
  // Something that exists but is not a directory gets the same code as a missing one.
  if (!std::filesystem::is_directory(status)) return 3;
  // The directory must also be searchable (X_OK).
  if (::access(p.c_str(), X_OK) != 0) return report::ioCodeFromErrno(errno);
  return 0;
}

bool runOptionField(core::ProgramState& st, core::OptionSet& opts, int number) {
  const OptionField f = optionField(number, simulationItem(st));
  st.ui.dialog.currentField = number;
  // Fields that keep case turn upper-case input off; it is not turned back on here.
  if (f.keepsCase()) st.ui.dialog.upperCase = false;
  switch (f.editor) {
    case FieldEditor::None: return true;
    case FieldEditor::Integer: editIntegerField(st, opts, f); return true;
    case FieldEditor::LongInteger: editLongIntegerField(st, opts, f); return true;
    case FieldEditor::Real: editRealField(st, opts, f); return true;
    case FieldEditor::Toggle: editToggleField(st, opts, f); return true;
    case FieldEditor::List: editListField(st, opts, f); return true;
    // Only text fields can ask for the field to be edited again.
    case FieldEditor::Text: return editTextField(st, opts, f);
  }
  return true;
}

}  // namespace ui
