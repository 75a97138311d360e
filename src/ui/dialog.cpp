#include "ui/dialog.h"

#include <string>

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

// Positioning codes of writeAt: next row at start + (c - 48), or right by (c - 48).
std::string nl(char c) { return std::string("\xB0") + c; }
std::string mv(char c) { return std::string("\xB1") + c; }

std::string noYes(int v) { return choiceWord(1, v); }
std::string dir(int v) { return choiceWord(7, v); }
std::string str(int v) { return std::to_string(v); }
std::string pad(const std::string& s, int n) { return report::padRight(s, n); }

uint8_t normalAttr(const core::ProgramState& st) {
  return screen::attr(st.screen.colours.panelFg, st.screen.colours.panelBg);
}

void simulationLayout(core::ProgramState& st, const core::OptionSet& o) {
  const int i = simulationItem(st);
  auto& s = st.screen;
  openDialogFrame(st, 12, i + 3, 68, i == 1 ? i + 16 : i + 17);
  screen::writeString(s, 13, i + 7, screen::attr(s.colours.menuFg, s.colours.menuBg),
                      std::string(55, '\xC4'));
  auto real = [&st](double x, int w, int d) { return report::formatNumberLeft(st, x, w, d); };
  report::writeAt(st, 16, i + 4,
                  mv('6') + "Sample size : " + nl('/') + "Number of sampling : " +
                      str(o.simSamplings) + mv(';') + "Seed : " + nl('8') + "Estimator : " +
                      listEntry(o.simEstimator) + nl('6') + nl('6') + "Descriptive : " +
                      noYes(o.simDescriptive) + nl('.') + "Confidence Interval : " +
                      noYes(o.simConfidence) + mv(':') + "Value :" + nl('6') +
                      "Percentiles : " + noYes(o.simPercentiles) + mv('9') + "Number : " +
                      str(o.simPercentileCount) + nl('8') + "Histogram : " +
                      noYes(o.simHistogram) + mv('4') + "Orientation : " +
                      choiceWord(12, o.simVertical) + nl('P') + "Number : " +
                      str(o.simIntervals) + nl('O') + "Minimum : " +
                      real(o.simHistMinimum, 10, 3));
  report::writeAt(st, 16, i + 13,
                  nl('M') + "Increment : " + real(o.simHistIncrement, 10, 3) + nl('P') +
                      "Normal : " + noYes(o.simNormal));
  if (i == 1) report::writeAt(st, 36, i + 6, pad(listEntry(o.simUnivariateEstimator), 25));
  if (i == 2) report::writeAt(st, 19, 18, "Power estimate : " + noYes(o.simRejectionRate));
  if (i == 3) report::writeAt(st, 16, 19, "Type I error rate : " + noYes(o.simRejectionRate));
  if (o.simSeed != 0) report::writeAt(st, 57, i + 5, std::to_string(o.simSeed));
  if (o.simSampleSize > 0) report::writeAt(st, 36, i + 4, str(o.simSampleSize));
  if (o.simConfidenceLevel != core::systemMissing)
    report::writeAt(st, 57, i + 9, real(o.simConfidenceLevel, 4, 2));
  if (i == 2 || i == 3) {
    report::writeAt(st, 49, i + 16, "Alpha : ");
    if (o.simAlpha != core::systemMissing) report::writeAt(st, 57, i + 16, real(o.simAlpha, 4, 4));
  }
}

// The one-line dialogs of the Wilcoxon and sign tests.
void directionDialog(core::ProgramState& st, int left, int top, uint8_t value) {
  openDialogFrame(st, left, top, 66, top + 2);
  screen::writeString(st.screen, left + 2, top + 1, normalAttr(st), "Direction : " + dir(value));
}

// Closes the boxes opened since the depth `depth`, the dialog's own among them.
void closeDialogBoxes(core::ProgramState& st, size_t depth) {
  while (st.screen.boxes.size() > depth) screen::closeBox(st.screen);
}

// The second dialog of a bivariate or random simulation, by its estimator.
bool chainedDialog(int estimator, int& first, int& last) {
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
  auto& s = st.screen;
  st.report.windowTextAttr = normalAttr(st);
  auto at = [&st](int col, int row, const std::string& text) {
    report::writeAt(st, col, row, text);
  };
  switch (first) {
    case 1:
      openDialogFrame(st, 7, 5, 57, 17);
      at(9, 6,
         mv('5') + "Width : " + str(o.outputWidth) + nl('3') + "On disk : " +
             noYes(o.outputToDisk) + nl('1') + "File name : " + o.reportFileName.str() +
             nl('0') + nl('0') + "On printer : " + noYes(o.outputToPrinter) + mv('?') +
             "Device : " + listEntry(o.printerDevice) + nl('2') + "FormFeed : " +
             noYes(o.printerFormFeed) + mv(';') + "Ext. Ascii : " + noYes(o.extendedAscii) +
             nl('2') + "Linefeed : " + noYes(o.printerLineFeed) + nl('0') + "Initialise : " +
             o.printerInit.str() + nl('1') + nl('1') + "Data disk : " + o.dataDirectory.str() +
             nl('0') + "Beep on error: " + noYes(o.beepOnError));
      break;
    case 13:
      openDialogFrame(st, 26, 6, 65, 11);
      at(27, 7,
         " Type of table : " + choiceWord(11, o.crosstabTableType) + nl('1') +
             "Sort table by : " + choiceWord(5, o.crosstabSortBy) + nl('1') +
             "Table content : " + noYes(o.crosstabContents) + mv('7') +
             o.crosstabContentList.str() + nl('4') + "Statistics : " +
             noYes(o.crosstabStatistics) + mv('7') + o.crosstabStatisticList.str());
      break;
    case 19:
      openDialogFrame(st, 7, 6, 54, 8);
      at(9, 7, "File name : " + st.ui.dialog.keyboardFileName);
      break;
    case 20:
      openDialogFrame(st, 14, 5, 57, 11);
      at(15, 6,
         mv('2') + "Selection : " + noYes(st.run.selectionOn) + nl('0') + nl('2') +
             "Condition 1 : " + pad(o.cond1VarName.str(), 10) + pad(o.cond1Operator.str(), 6) +
             o.cond1Value.str() + nl('6') + choiceWord(4, o.condJoin) + nl('2') +
             "Condition 2 : " + pad(o.cond2VarName.str(), 10) + pad(o.cond2Operator.str(), 6) +
             o.cond2Value.str());
      screen::writeString(s, 14, 7, normalAttr(st),
                          "\xC3" + std::string(42, '\xC4') + "\xB4");
      break;
    case 29: directionDialog(st, 41, 5, o.wilcoxonTwoTailed); break;
    case 30:
      openDialogFrame(st, 27, 4, 66, 7);
      at(30, 5,
         "Values of X : " + pad(str(o.mwGroup1), 13) + str(o.mwGroup2) + nl('2') +
             "Direction : " + dir(o.mwTwoTailed));
      break;
    case 34:
      openDialogFrame(st, 26, 5, 78, 15);
      at(28, 6,
         mv('7') + "Table : " + noYes(o.freqTable) + mv(':') + "Sort by : " +
             choiceWord(5, o.freqSortBy) + nl('3') + "Bar chart : " + noYes(o.freqBarChart) +
             nl('3') + "Histogram : " + noYes(o.freqHistogram) + mv('6') + "Orientation : " +
             choiceWord(12, o.freqVertical) + nl('M') + "Number : " + str(o.freqIntervals) +
             nl('L') + "Minimum : " + report::formatNumberLeft(st, o.freqHistMinimum, 10, 3) +
             nl('J') + "Increment : " +
             report::formatNumberLeft(st, o.freqHistIncrement, 10, 3) + nl('M') +
             "Normal : " + noYes(o.freqNormal) + nl('0') + "Descriptives : " +
             noYes(o.freqDescriptives) + nl('1') + "Percentiles : " +
             noYes(o.freqPercentiles) + mv(';') + "Number : " + str(o.freqPercentileCount));
      break;
    case 46:
      openDialogFrame(st, 28, 10, 66, 13);
      at(30, 11,
         mv('7') + "Type : " + choiceWord(10, o.medianExtended) + nl('0') + "Values of X : " +
             pad(str(o.medianGroup1), 13) + str(o.medianGroup2));
      break;
    case 49: directionDialog(st, 42, 6, o.signTwoTailed); break;
    case 50:
      openDialogFrame(st, 15, 11, 66, 16);
      at(17, 12,
         mv(':') + "Estimator : " + listEntry(o.nparMatrixEstimator) + nl('0') +
             "Exact probabilities : " + noYes(o.nparMatrixExactProb) + nl(':') +
             "Direction : " + dir(o.twoTailed) + nl('5') + "Missing values : " +
             choiceWord(6, o.missingPairwise));
      break;
    case 55:
      openDialogFrame(st, 37, 5, 77, 9);
      at(40, 6,
         mv('5') + "Design : " + choiceWord(9, o.ttestIndependent) + nl('0') +
             "Values of X : " + pad(str(o.ttestGroup1), 13) + str(o.ttestGroup2) + nl('2') +
             "Direction : " + dir(o.twoTailed));
      break;
    case 60:
      openDialogFrame(st, 37, 6, 77, 11);
      at(38, 7,
         "  Exact probabilities : " + noYes(o.corrExactProb) + nl('<') + "Direction : " +
             dir(o.twoTailed) + nl('7') + "Missing values : " +
             choiceWord(6, o.missingPairwise) + nl('1') + "Cross-product/Covariance : " +
             noYes(o.corrCrossProducts));
      break;
    case 65:
      openDialogFrame(st, 37, 4, 76, 8);
      at(40, 5,
         "  Range of X : " + pad(str(o.onewayRangeLow), 13) + str(o.onewayRangeHigh) +
             nl('0') + "Descriptives : " + noYes(o.onewayDescriptives) + nl('0') +
             "Confidence interval : " + str(o.onewayConfidenceLevel));
      break;
    case 70: simulationLayout(st, o); break;
    case 88:
      openDialogFrame(st, 29, 8, 66, 11);
      at(30, 9, "Values of X : " + pad(str(o.mosesGroup1), 13) + str(o.mosesGroup2));
      screen::writeString(s, 31, 10, normalAttr(st), "Outliers to remove : ");
      if (o.mosesOutliers != 0) at(52, 10, pad(str(o.mosesOutliers), 13));
      break;
    case 91:
      openDialogFrame(st, 37, 7, 65, 12);
      at(39, 8,
         "     Direction : " + dir(o.regrTwoTailed) + nl('0') + "Plot X and Y   : " +
             noYes(o.regrPlotXY) + nl('0') + "Plot residuals : " + noYes(o.regrPlotResiduals) +
             nl('0') + "Conf. interval : " + str(o.regrConfidenceLevel));
      break;
    case 95:
      openDialogFrame(st, 29, 7, 66, 9);
      at(30, 8, "Values of X : " + pad(str(o.ksGroup1), 13) + str(o.ksGroup2));
      break;
    case 101:
      openDialogFrame(st, 29, 9, 66, 11);
      screen::writeString(s, 31, 10, normalAttr(st),
                          "Range of X : " + pad(str(o.kwRangeLow), 13) + str(o.kwRangeHigh));
      break;
    default: break;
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
  drawDialogLayout(st, work, first);
  int current = first;
  bool backwards = false;  // a passed-over field keeps the direction of travel
  int passedOver = 0;      // fields passed over in a row
  for (;;) {
    d.lastKey = 0;
    d.upperCase = true;
    bool accepted = true;
    if (!fieldPassedOver(work, current)) {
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
  if (first == 20) data::resolveSelection(st);
  int second = 0, secondLast = 0;
  // Only the bivariate and random simulations have an estimator that needs one;
  // the univariate dialog edits the other estimator byte.
  if (!st.dialogCancelled && first == 70 && simulationItem(st) != 1 &&
      chainedDialog(st.options.simEstimator, second, secondLast)) {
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
