#include "ui/option_fields.h"

#include <unistd.h>

#include <algorithm>
#include <array>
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
using E = FieldEditor;

constexpr double huge = 1.7e308;

#define AT(member) std::ptrdiff_t(offsetof(OptionSet, member))
// A text member: its offset and capacity.
#define TEXT(member) AT(member), decltype(OptionSet::member)::capacity

OptionField field(int n, const char* label, E editor, int col, int row, std::ptrdiff_t off) {
  OptionField f;
  f.number = uint8_t(n);
  f.label = label;
  f.editor = editor;
  f.column = col;
  f.row = row;
  f.offset = off;
  return f;
}

// Integer fields without a stated range take -9999..9999.
OptionField integerField(int n, const char* label, int col, int row, std::ptrdiff_t off,
                         double lo = -9999, double hi = 9999) {
  OptionField f = field(n, label, E::Integer, col, row, off);
  f.minimum = lo;
  f.maximum = hi;
  return f;
}

OptionField toggleField(int n, const char* label, int kind, int col, int row,
                        std::ptrdiff_t off) {
  OptionField f = field(n, label, E::Toggle, col, row, off);
  f.kind = kind;
  return f;
}

OptionField textField(int n, const char* label, int width, int col, int row,
                      std::ptrdiff_t off, int capacity, E editor = E::Text) {
  OptionField f = field(n, label, editor, col, row, off);
  f.width = width;
  f.capacity = capacity;
  return f;
}

OptionField listField(int n, const char* label, int first, int last, int col, int row,
                      std::ptrdiff_t off) {
  OptionField f = field(n, label, E::List, col, row, off);
  f.kind = first;
  f.last = last;
  return f;
}

OptionField realField(int n, const char* label, int decimals, double lo, double hi, int col,
                      int row, std::ptrdiff_t off) {
  OptionField f = field(n, label, E::Real, col, row, off);
  f.decimals = decimals;
  f.minimum = lo;
  f.maximum = hi;
  return f;
}

OptionField longField(int n, const char* label, double lo, double hi, int col, int row,
                      std::ptrdiff_t off) {
  OptionField f = integerField(n, label, col, row, off, lo, hi);
  f.editor = E::LongInteger;
  return f;
}

OptionField sim(OptionField f) {
  f.rowPlusItem = true;
  return f;
}

std::array<OptionField, 103> buildTable() {
  std::array<OptionField, 103> t{};
  auto put = [&t](OptionField f) { t[f.number] = f; };
  put(integerField(1, "Width : ", 22, 6, AT(outputWidth), 60, 255));
  put(toggleField(2, "On disk : ", 1, 22, 7, AT(outputToDisk)));
  put(textField(3, "File name : ", 35, 22, 8, TEXT(reportFileName)));
  put(toggleField(4, "On printer : ", 1, 22, 10, AT(outputToPrinter)));
  put(listField(5, "Device : ", 31, 33, 49, 10, AT(printerDevice)));
  put(toggleField(6, "FormFeed : ", 1, 22, 11, AT(printerFormFeed)));
  put(toggleField(7, "Ext. Ascii : ", 1, 49, 11, AT(extendedAscii)));
  put(toggleField(8, "Linefeed : ", 1, 22, 12, AT(printerLineFeed)));
  put(textField(9, "Initialise : ", 35, 22, 13, TEXT(printerInit)));
  put(textField(10, "Data disk : ", 35, 22, 15, TEXT(dataDirectory)));
  put(toggleField(11, "Beep on error: ", 1, 24, 16, AT(beepOnError)));
  put(toggleField(13, " Type of table : ", 11, 44, 7, AT(crosstabTableType)));
  put(toggleField(14, "Sort table by : ", 5, 44, 8, AT(crosstabSortBy)));
  put(toggleField(15, "Table content : ", 1, 44, 9, AT(crosstabContents)));
  put(textField(16, "", 10, 54, 9, TEXT(crosstabContentList)));
  put(toggleField(17, "Statistics : ", 1, 44, 10, AT(crosstabStatistics)));
  put(textField(18, "", 10, 54, 10, TEXT(crosstabStatisticList)));
  put(textField(19, "File name : ", 33, 21, 7, -1, 0));
  put(toggleField(20, "Selection : ", 1, 29, 6, -1));
  put(textField(21, "Condition 1 : ", 8, 31, 8, TEXT(cond1VarName), E::Selection));
  put(textField(22, "", 3, 41, 8, TEXT(cond1Operator)));
  put(textField(23, "", 8, 47, 8, TEXT(cond1Value), E::Selection));
  put(toggleField(24, "", 4, 21, 9, AT(condJoin)));
  put(textField(25, "Condition 2 : ", 8, 31, 10, TEXT(cond2VarName), E::Selection));
  put(textField(26, "", 3, 41, 10, TEXT(cond2Operator)));
  put(textField(27, "", 8, 47, 10, TEXT(cond2Value), E::Selection));
  put(toggleField(29, "Direction : ", 7, 55, 6, AT(wilcoxonTwoTailed)));
  put(integerField(30, "Values of X : ", 44, 5, AT(mwGroup1)));
  put(integerField(31, "", 57, 5, AT(mwGroup2)));
  put(toggleField(32, "Direction : ", 7, 44, 6, AT(mwTwoTailed)));
  put(toggleField(34, "Table : ", 1, 43, 6, AT(freqTable)));
  put(toggleField(35, "Sort by : ", 5, 66, 6, AT(freqSortBy)));
  put(toggleField(36, "Bar chart : ", 1, 43, 7, AT(freqBarChart)));
  put(toggleField(37, "Histogram : ", 1, 43, 8, AT(freqHistogram)));
  put(toggleField(38, "Orientation : ", 12, 66, 8, AT(freqVertical)));
  put(integerField(39, "Number : ", 66, 9, AT(freqIntervals), 2, 100));
  put(realField(40, "Minimum : ", 3, -huge, huge, 66, 10, AT(freqHistMinimum)));
  put(realField(41, "Increment : ", 3, -huge, huge, 66, 11, AT(freqHistIncrement)));
  put(toggleField(42, "Normal : ", 1, 66, 12, AT(freqNormal)));
  put(toggleField(43, "Descriptives : ", 1, 43, 13, AT(freqDescriptives)));
  put(toggleField(44, "Percentiles : ", 1, 43, 14, AT(freqPercentiles)));
  put(integerField(45, "Number : ", 66, 14, AT(freqPercentileCount), 2, 100));
  put(toggleField(46, "Type : ", 10, 44, 11, AT(medianExtended)));
  put(integerField(47, "Values of X : ", 44, 12, AT(medianGroup1)));
  put(integerField(48, "", 57, 12, AT(medianGroup2)));
  put(toggleField(49, "Direction : ", 7, 56, 7, AT(signTwoTailed)));
  put(listField(50, "Estimator : ", 1, 9, 39, 12, AT(nparMatrixEstimator)));
  put(toggleField(51, "Exact probabilities : ", 1, 39, 13, AT(nparMatrixExactProb)));
  put(toggleField(52, "Direction : ", 7, 39, 14, AT(twoTailed)));
  put(toggleField(53, "Missing values : ", 6, 39, 15, AT(missingPairwise)));
  put(toggleField(55, "Design : ", 9, 54, 6, AT(ttestIndependent)));
  put(integerField(56, "Values of X : ", 54, 7, AT(ttestGroup1)));
  put(integerField(57, "", 67, 7, AT(ttestGroup2)));
  put(toggleField(58, "Direction : ", 7, 54, 8, AT(twoTailed)));
  put(toggleField(60, "  Exact probabilities : ", 1, 62, 7, AT(corrExactProb)));
  put(toggleField(61, "Direction : ", 7, 62, 8, AT(twoTailed)));
  put(toggleField(62, "Missing values : ", 6, 62, 9, AT(missingPairwise)));
  put(toggleField(63, "Cross-product/Covariance : ", 1, 66, 10, AT(corrCrossProducts)));
  put(integerField(65, "  Range of X : ", 55, 5, AT(onewayRangeLow)));
  put(integerField(66, "", 68, 5, AT(onewayRangeHigh)));
  put(toggleField(67, "Descriptives : ", 1, 55, 6, AT(onewayDescriptives)));
  put(integerField(68, "Confidence interval : ", 62, 7, AT(onewayConfidenceLevel), 1, 99));
  put(sim(longField(70, "Sample size : ", 10, 20000, 36, 4, AT(simSampleSize))));
  put(sim(integerField(71, "Number of sampling : ", 36, 5, AT(simSamplings), 100, 20000)));
  put(sim(longField(72, "Seed : ", -2147483647.0, 2147483647.0, 57, 5, AT(simSeed))));
  put(sim(listField(73, "Estimator : ", 1, 20, 36, 6, AT(simEstimator))));
  put(sim(toggleField(74, "Descriptive : ", 1, 36, 8, AT(simDescriptive))));
  put(sim(toggleField(75, "Confidence Interval : ", 1, 36, 9, AT(simConfidence))));
  put(sim(realField(76, "Value :", 2, 0, 100, 57, 9, AT(simConfidenceLevel))));
  put(sim(toggleField(77, "Percentiles : ", 1, 36, 10, AT(simPercentiles))));
  put(sim(integerField(78, "Number : ", 57, 10, AT(simPercentileCount), 2, 100)));
  put(sim(toggleField(79, "Histogram : ", 1, 36, 11, AT(simHistogram))));
  put(sim(toggleField(80, "Orientation : ", 12, 57, 11, AT(simVertical))));
  put(sim(integerField(81, "Number : ", 57, 12, AT(simIntervals), 2, 100)));
  put(sim(realField(82, "Minimum : ", 3, -huge, huge, 57, 13, AT(simHistMinimum))));
  put(sim(realField(83, "Increment : ", 3, -huge, huge, 57, 14, AT(simHistIncrement))));
  put(sim(toggleField(84, "Normal : ", 1, 57, 15, AT(simNormal))));
  put(sim(toggleField(85, "Power estimate : ", 1, 36, 16, AT(simRejectionRate))));
  put(sim(realField(86, "Alpha : ", 4, 0, 1, 57, 16, AT(simAlpha))));
  put(integerField(88, "Values of X : ", 44, 9, AT(mosesGroup1)));
  put(integerField(89, "", 57, 9, AT(mosesGroup2)));
  put(longField(90, "Outliers to remove : ", 1, 10000, 52, 10, AT(mosesOutliers)));
  put(toggleField(91, "     Direction : ", 7, 56, 8, AT(regrTwoTailed)));
  put(toggleField(92, "Plot X and Y   : ", 1, 56, 9, AT(regrPlotXY)));
  put(toggleField(93, "Plot residuals : ", 1, 56, 10, AT(regrPlotResiduals)));
  put(integerField(94, "Conf. interval : ", 56, 11, AT(regrConfidenceLevel), 1, 99));
  put(integerField(95, "Values of X : ", 44, 8, AT(ksGroup1)));
  put(integerField(96, "", 57, 8, AT(ksGroup2)));
  put(integerField(101, "Range of X : ", 44, 10, AT(kwRangeLow)));
  put(integerField(102, "", 57, 10, AT(kwRangeHigh)));
  return t;
}

#undef TEXT
#undef AT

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
  return std::string(p + 1, std::min<size_t>(uint8_t(p[0]), size_t(f.capacity)));
}

void setTextAt(OptionSet& o, const OptionField& f, const std::string& s) {
  char* p = reinterpret_cast<char*>(&o) + f.offset;
  size_t n = std::min(s.size(), size_t(f.capacity));
  p[0] = char(uint8_t(n));
  std::memcpy(p + 1, s.data(), n);
}

bool isPathField(int n) { return n == 3 || n == 10 || n == 19; }

// The characters a keyboard-data file name may hold, and a host path's.
std::string keyboardNameChars() {
  return "!#$%'-0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ\\_`{}" + hostPathChars();
}

void showIoError(core::ProgramState& st, int code) { report::checkIo(st, code); }

}  // namespace

OptionField optionField(int number, int item) {
  static const std::array<OptionField, 103> table = buildTable();
  if (number < 1 || number > 102) return {};
  OptionField f = table[size_t(number)];
  if (f.rowPlusItem) f.row += item;
  if (number == 73 && item == 1) {
    f.kind = 21;
    f.last = 27;
    f.offset = std::ptrdiff_t(offsetof(OptionSet, simUnivariateEstimator));
  }
  if (number == 85 && item == 3) f.label = "Type I error rate : ";
  return f;
}

int simulationItem(const core::ProgramState& st) {
  int i = st.commandCode - 600;
  return i >= 1 && i <= 3 ? i : 1;
}

bool fieldPassedOver(const core::OptionSet& opts, int number) {
  if (number == 56 || number == 57) return opts.ttestIndependent == 0;
  return optionField(number, 1).editor == FieldEditor::None;
}

int testReportFileName(const std::string& name) {
  std::error_code ec;
  bool existed = std::filesystem::exists(name, ec);
  errno = 0;
  std::FILE* f = std::fopen(name.c_str(), existed ? "ab" : "wb");
  if (!f) return report::ioCodeFromErrno(errno);
  std::fclose(f);
  if (!existed) std::remove(name.c_str());
  return 0;
}

int testDataDirectory(const std::string& path) {
  if (path.empty()) return 0;
  std::string p = path;
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  std::error_code ec;
  auto status = std::filesystem::status(p, ec);
  if (ec || !std::filesystem::exists(status)) {
    int err = ec ? ec.value() : ENOENT;
    // A directory that is not there is a path not found.
    return err == ENOENT ? 3 : report::ioCodeFromErrno(err);
  }
  if (!std::filesystem::is_directory(status)) return 3;
  if (::access(p.c_str(), X_OK) != 0) return report::ioCodeFromErrno(errno);
  return 0;
}

bool runOptionField(core::ProgramState& st, core::OptionSet& opts, int number) {
  auto& d = st.ui.dialog;
  const int item = simulationItem(st);
  const OptionField f = optionField(number, item);
  d.currentField = number;
  if (isPathField(number)) d.upperCase = false;
  switch (f.editor) {
    case FieldEditor::None: return true;
    case FieldEditor::Integer: {
      int16_t v = getAt<int16_t>(opts, f.offset);
      editInteger(st, v, int(f.minimum), int(f.maximum), f.column, f.row);
      setAt(opts, f.offset, v);
      return true;
    }
    case FieldEditor::LongInteger: {
      if (number == 72) {
        setAt(opts, f.offset, editLongInteger(st, getAt<int32_t>(opts, f.offset), f.column,
                                              f.row, int32_t(f.minimum), int32_t(f.maximum)));
      } else {
        int32_t v = editLongInteger(st, getAt<int16_t>(opts, f.offset), f.column, f.row,
                                    int32_t(f.minimum), int32_t(f.maximum));
        setAt(opts, f.offset, int16_t(v));
      }
      return true;
    }
    case FieldEditor::Real: {
      double v = getAt<double>(opts, f.offset);
      for (;;) {
        editReal(st, v, f.decimals, f.column, f.row, f.minimum, f.maximum);
        if ((number != 41 && number != 83) || v != 0 || st.dialogCancelled) break;
        report::showErrorWindow(st, "The value must be different from zero");
      }
      setAt(opts, f.offset, v);
      return true;
    }
    case FieldEditor::Toggle: {
      uint8_t& target = number == 20 ? st.run.selectionOn : *reinterpret_cast<uint8_t*>(
                                                                reinterpret_cast<char*>(&opts) +
                                                                f.offset);
      editToggle(st, f.column, f.row, target, f.kind);
      return true;
    }
    case FieldEditor::List: {
      const uint8_t entry = getAt<uint8_t>(opts, f.offset);
      uint8_t v = entry;
      for (;;) {
        editListChoice(st, f.column, f.row, f.kind, f.last, v, false);
        if (number != 5 || d.lastKey == screen::key::Escape) break;
        // Only a port the user picks is tested, so a host without parallel ports
        // can still pass through the field on its way to the others.
        if (v == entry || v < 31 || v > 33 || report::printerPortPresent(v - 30)) break;
        report::showErrorWindow(st, "Invalid printer port");
      }
      setAt(opts, f.offset, v);
      return true;
    }
    case FieldEditor::Text:
    case FieldEditor::Selection: break;
  }

  // Text fields.
  if (number == 3 || number == 10) setAcceptedChars(st, hostPathChars());
  else if (number == 19) setAcceptedChars(st, keyboardNameChars());
  else if (number == 22 || number == 26) setAcceptedChars(st, data::operatorCharacters);
  else setGeneralChars(st);

  const std::string original = number == 19 ? d.keyboardFileName : textAt(opts, f);
  std::string text = original;
  bool accepted = true;
  for (;;) {
    std::string edited = text;
    editText(st, edited, f.column, f.row, f.width);
    bool escaped = d.lastKey == screen::key::Escape;
    if (escaped) {
      text = original;
      break;
    }
    int code = 0;
    if (number == 3 && !edited.empty() && edited != st.options.reportFileName.str())
      code = testReportFileName(platform::toHostText(edited));
    if (number == 10) code = testDataDirectory(platform::toHostText(edited));
    if (code != 0) {
      showIoError(st, code);
      text = edited;
      continue;
    }
    text = edited;
    break;
  }
  setGeneralChars(st);
  if (number == 19) {
    d.keyboardFileName = text;
    return accepted;
  }
  setTextAt(opts, f, text);
  if (f.editor == FieldEditor::Selection) {
    std::string message =
        data::leaveSelectionField(st, opts, number, d.lastKey == screen::key::Escape);
    if (!message.empty()) {
      report::showErrorWindow(st, message);
      accepted = false;
    }
  }
  return accepted;
}

}  // namespace ui
