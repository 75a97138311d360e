#include "app/hot_keys.h"

#include "report/destinations.h"
#include "screen/screen.h"
#include "ui/dialog_table.h"
#include "ui/help_viewer.h"
#include "ui/report_browser.h"
#include "ui/variable_chooser.h"

namespace app {

// Every field number's row names its topic; one no row has gets the first
// output-options topic.
int fieldHelpTopic(int f) {
  for (const ui::OptionField& row : ui::fieldTable())
    if (row.number == f) return row.topic;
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
