#include "procedures/sort_indicator.h"

#include "report/indicator.h"
#include "screen/screen.h"

namespace procedures {

numeric::SortProgress sortIndicator(core::ProgramState& st) {
  return [&st](const char* phase) {
    const auto& c = st.screen.colours;
    report::showIndicator(st, phase, uint8_t(screen::attr(c.alertFg, c.alertBg) | 0x80));
  };
}

}  // namespace procedures
