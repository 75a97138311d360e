// The variables a whole-list procedure treats: every one the user marked.
#pragma once
#include <vector>

#include "core/program_state.h"

namespace procedures {

inline bool isChosen(const core::VariableInfo& v) {
  return v.mark == 'x' || v.mark == 'y' || v.mark == 'z';
}

// Every variable marked x, y or z, whichever list the mark puts it in, in
// increasing number: the data set's variables, or KEYBRD1 and KEYBRD2 for
// keyboard data.
inline std::vector<int> chosenVariables(const core::Dictionary& dict, bool keyboardData) {
  std::vector<int> chosen;
  auto take = [&](int v) {
    if (isChosen(dict.variables[size_t(v)])) chosen.push_back(v);
  };
  if (keyboardData) {
    take(core::keyboardVar1);
    take(core::keyboardVar2);
  } else {
    for (int v = 1; v <= dict.recordWidth && v <= core::maxVariables; ++v) take(v);
  }
  return chosen;
}

}  // namespace procedures
