// The pair runner: a procedure applied to every pair of a variable of the X
// list with a variable of the Y list, each pair with its heading and checks.
// The checks it shares with the whole-list procedures are in data/analysis_checks.h.
#pragma once
#include <functional>
#include <string>

#include "app/command_table.h"
#include "core/program_state.h"
#include "data/analysis_checks.h"

namespace app {

// A procedure run for one pair; it reads the pair through st.run.pairX and pairY.
using PairProcedure = std::function<void(core::ProgramState&)>;

// How a procedure that accumulates as it reads gets its pairs: read as the
// cases go by, or collected into the value store first, as for the procedures
// that sort, and handed over from there. The two give the same report.
enum class PairSource { Streamed, Collected };

// Opens the command's option dialog (none when its first field is 0), then for
// every (X, Y) pair, X outer unless the row says Y outer: reads the pair (a
// streamed procedure accumulates as it goes, the others get it collected),
// writes the title and the heading, checks the pair, writes the selection
// header, runs the command's procedure, releases its memory and ends the
// report. Pairs met with the abort flag set are passed over without output.
void runPairs(core::ProgramState& st, const CommandSpec& command,
              PairSource source = PairSource::Streamed);
// The same with another procedure for each pair, on collected pairs (null:
// heading and end only).
void runPairs(core::ProgramState& st, const CommandSpec& command, const PairProcedure& procedure);

}  // namespace app
