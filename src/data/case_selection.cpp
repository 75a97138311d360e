#include "data/case_selection.h"

namespace data {

// Placeholder until the selection conditions are evaluated here: with
// selection off every case passes.
bool isCaseSelected(core::ProgramState& st, int row) {
  (void)st;
  (void)row;
  return true;
}

}  // namespace data
