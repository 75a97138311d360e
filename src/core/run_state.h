// Sub-record of ProgramState owned by its module.
#pragma once

namespace core {

struct RunState {};

}  // namespace core
