/*
 * Hands a sort the busy indicator as its progress callback.
 */
#include "procedures/sort_indicator.h"

#include "report/indicator.h"

namespace procedures {

numeric::SortProgress sortIndicator(core::ProgramState& st) {
  return [&st](const char* phase) { report::showBusyIndicator(st, phase); };
}

}  // namespace procedures
