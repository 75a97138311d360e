// The readable form of option values ("field = value"), used by the build tool
// that writes the first-run option file.
#pragma once
#include <string>

#include "core/option_set.h"

namespace app {

// Applies one line; blank lines and "#" comments are accepted and do nothing.
// Returns false with a message for an unknown field or a value it cannot hold.
bool applyOptionLine(core::OptionSet& o, const std::string& line, std::string& error);

}  // namespace app
