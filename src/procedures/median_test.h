// The median test: a chi-square test of the counts of Y above and at or below
// the grand median in the groups of X (two codes, or the range between them).
#pragma once
#include <cstdint>

#include "core/program_state.h"
#include "numeric/sorting.h"
#include "procedures/group_table.h"

namespace procedures {

struct MedianTestResults {
  GroupTable table;  // groups in print order: by their count above the median
  double cases = 0;  // N
  double median = core::blankValue;
  double above = 0, atOrBelow = 0;  // totals A and B
  double chiSquare = core::blankValue;  // blankValue: fewer than two groups, no case,
                                        // nothing above the median or too many codes
  double p = core::blankValue;
  int degreesOfFreedom = 0;  // groups - 1
  int groupCount() const { return int(table.groups.size()); }
};

// Keeps the pairs with code a or b (extended: a <= x <= b) and returns the grand
// median of y, leaving the store sorted by y.
double keepMedianGroups(core::ValueStore& store, int16_t a, int16_t b, bool extended,
                        const numeric::SortProgress& progress);

// Counts one kept pair in its group (r.median set), and the test from the counts.
void countMedianPair(MedianTestResults& r, const core::ValueEntry& e);
void finishMedianTest(MedianTestResults& r);

// The test from the kept pairs and their median.
MedianTestResults computeMedianTest(const core::ValueStore& store, double median);

void writeMedianTest(core::ProgramState& st, const MedianTestResults& r);

// The report of the current pair (command 507).
void runMedianTest(core::ProgramState& st);

}  // namespace procedures
