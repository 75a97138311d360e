#include "app/hot_keys.h"

#include "report/destinations.h"
#include "screen/screen.h"
#include "ui/help_viewer.h"
#include "ui/report_browser.h"
#include "ui/variable_chooser.h"

namespace app {

// The Direction fields of the Wilcoxon and sign tests lead to their own test's
// topic (31 and 32, as the menu has them) and the regression confidence level to
// the regression topic that explains it.
int fieldHelpTopic(int f) {
  struct Range {
    int first, last, topic;
  };
  static const Range table[] = {
      {1, 6, 42},    {7, 12, 43},   {13, 14, 50},  {15, 16, 51},  {17, 18, 52},  {19, 19, 44},
      {20, 27, 46},  {28, 28, 47},  {29, 29, 31},  {30, 32, 57},  {33, 33, 43},  {34, 42, 48},
      {43, 45, 49},  {46, 48, 61},  {49, 49, 32},  {50, 51, 62},  {52, 53, 63},  {54, 54, 43},
      {55, 58, 54},  {59, 59, 43},  {60, 61, 55},  {62, 63, 56},  {64, 64, 43},  {65, 68, 53},
      {69, 69, 42},  {70, 72, 64},  {73, 76, 65},  {77, 84, 66},  {85, 86, 67},  {87, 87, 42},
      {88, 90, 60},  {91, 91, 69},  {92, 92, 68},  {93, 93, 69},  {94, 94, 69},  {95, 96, 59},
      {97, 99, 42},  {100, 100, 19}, {101, 102, 58}};
  for (const Range& r : table)
    if (f >= r.first && f <= r.last) return r.topic;
  return 42;
}

void hotKeyHook(core::ProgramState& st, int key, int menu, int item) {
  namespace k = screen::key;
  // Keys from the menu bar come with the highlighted position: it is the
  // current one, which F1 inside help (say from the variable chooser) returns to.
  if (key >= k::ExtendedBase) {
    st.currentMenu = uint8_t(menu);
    st.currentItem = uint8_t(item);
  }
  switch (key) {
    case k::F1:  // in the menu bar
      ui::showHelp(st, ui::menuHelpTopic(menu, item));
      break;
    case k::scanCode(k::F1):  // in a dialog: the current field's topic
      ui::showHelp(st, fieldHelpTopic(st.ui.dialog.currentField));
      break;
    case k::F2:
    case k::scanCode(k::F2):
      if (!st.options.reportFileName.str().empty()) ui::browseReport(st);
      break;
    case k::F3:
    case k::scanCode(k::F3):
      if (st.dataSetOpen) ui::chooseVariables(st);
      break;
    case k::F10:              // in the menu bar
    case k::scanCode(k::F9):  // raw: form feed to the printer only
      report::formFeedPrinter(st);
      break;
    default: break;
  }
}

}  // namespace app
