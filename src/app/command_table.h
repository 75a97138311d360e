// What every menu command needs and what runs it: one row per command code.
// The main loop's checks, the dispatcher and the pair runner all read this table.
#pragma once
#include <span>

#include "core/program_state.h"
#include "data/pair_stream.h"

namespace app {

enum class CommandKind : uint8_t {
  Action,     // a data or option command: run does all of it
  WholeList,  // a procedure over the variable lists as a whole, called once
  PairRunner  // a procedure called by the runner for every (X, Y) pair
};

using CommandFunction = void (*)(core::ProgramState&);

struct CommandSpec {
  int code;                  // menu * 100 + item
  const char* name;          // the menu item, for messages and tests
  CommandKind kind;
  int listsNeeded;           // variable lists checked before it runs: 0, 1 or 2
  int firstField, lastField; // option dialog opened first (0: none)
  bool stringsAdmitted;      // string variables may be analysed
  const char* title;         // pair runner: the report title
  const char* joiner;        // pair runner: the word between the two names
  CommandFunction beforeRun; // after the dialog, cancelled or not (may be null)
  CommandFunction run;       // null: not available yet (or, with a dialog, nothing after it)
  uint8_t runColumn = 0;     // pair runner: pairs beyond the budget go to disk sorted by it (0: never)
  bool runDifferences = false;  // ... as (x - y, |x - y|)
  bool runUnsorted = false;     // ... unsorted, in the order they were collected
  // Pair runner: a procedure that needs no order accumulates while the cases
  // are read (run is then null); the others get the pairs collected.
  data::StreamedProcedure stream = nullptr;
  bool yOuter = false;             // pair runner: Y list outer, X list inner
  bool skipSameVariable = false;   // pair runner: a variable with itself passed over
  CommandFunction beforePair = nullptr;  // pair runner: before each pair's cases are read
  // Pair runner: the title when the options choose it (else `title`).
  const char* (*titleOf)(const core::OptionSet&) = nullptr;
  // Pair runner: the groups a rank test compares, so the collection takes
  // only their pairs (null: every pair).
  core::GroupKeep (*groupsOf)(const core::OptionSet&) = nullptr;
};

// Every command, in menu order (the hidden sixth menu's 601..603 included).
std::span<const CommandSpec> commandTable();

// The row of a command code, or null for a code that does nothing (a menu left
// without an item).
const CommandSpec* findCommand(int code);

// False for a command that is not part of the program yet: nothing runs it and
// it has no dialog of its own to show.
inline bool isAvailable(const CommandSpec& c) {
  return c.run != nullptr || c.stream != nullptr ||
         (c.kind == CommandKind::Action && c.firstField != 0);
}

}  // namespace app
