// Descriptives: mean, standard deviation, extremes and count of every chosen
// variable, all of them gathered in one pass over the data set.
#pragma once
#include <vector>

#include "core/program_state.h"
#include "procedures/univariate_stats.h"

namespace procedures {

// One line per chosen variable, in dictionary order.
struct DescriptivesResults {
  struct Line {
    int variable = 0;
    MomentRecord moments;  // variance finished; unused for a variable that is not numeric
    int decimals = 2;
  };
  std::vector<Line> lines;
};

// One pass over the cases: every valid value of a numeric chosen variable goes
// into its record (variance not finished), judged variable by variable.
std::vector<MomentRecord> accumulateChosen(core::ProgramState& st, const std::vector<int>& chosen);

// The lines of the chosen variables from their accumulated records (variance not
// yet finished), which are left as they are.
DescriptivesResults computeDescriptives(const std::vector<int>& chosen,
                                        const std::vector<MomentRecord>& accumulated);

// The heading, the selection header and one line per variable.
void writeDescriptives(core::ProgramState& st, const DescriptivesResults& results);

// Lists every variable marked x, y or z (KEYBRD1 and KEYBRD2 in keyboard mode)
// with its statistics, or with a remark when it is not numeric, and ends the report.
void runDescriptives(core::ProgramState& st);

}  // namespace procedures
