// Means and one-way analysis of variance: for every (Y, X) pair, the Y values
// grouped by the distinct X values, summarised per group (Means) or tested for
// equal group means with the F ratio (Oneway).
#pragma once
#include <array>
#include <cstdint>

#include "core/program_state.h"
#include "procedures/group_table.h"  // maxGroups, shared with the rank tests
#include "procedures/univariate_stats.h"

namespace procedures {


// One record per distinct X value (its key), in order of first appearance until
// sorted, and the total of every Y value that entered a group.
struct GroupSet {
  std::array<MomentRecord, maxGroups> groups{};  // groups[g - 1] is group g
  MomentRecord total;
  int count = 0;         // k
  bool tooMany = false;  // a 251st distinct X value was met
};

// How the X values are grouped: only those in [low, high] when filtered (Oneway),
// and as numbers or, for a string grouping variable, as their 8 stored bytes.
struct GroupingRule {
  bool filterRange = false;
  int16_t low = 0, high = 0;
  bool keysAsText = false;
};

// The groups of the (x, y) pairs of the store, in store order; pairs beyond the
// 250th group enter no record, not even the total.
void buildGroups(GroupSet& set, const core::ValueStore& store, const GroupingRule& rule);

// F and its sums of squares (each held to 6-byte real precision), with the
// groups sorted by key and their variances finished. F is blankValue with fewer
// than two groups, too many groups, no degrees of freedom within groups
// (N = k) or a between- or within-group sum of squares of 0.
struct OneWayResults {
  GroupSet set;
  double ssBetween = 0, ssWithin = 0, ssTotal = 0;
  double f = core::blankValue;
  double p = core::blankValue;  // of F with k - 1 and N - k degrees of freedom
};

OneWayResults oneWayF(const core::ValueStore& store, const GroupingRule& rule);

// One line of the Oneway group table (g = 0: the total record): count, mean,
// and, when the group varies, standard deviation, standard error and the
// confidence interval for the mean at `level` percent.
std::string writeGroupLine(const core::ProgramState& st, const OneWayResults& res, int g,
                           int decimals, int level);

// The analysis-of-variance table (and the group table when asked for), or the
// reason F could not be computed.
void writeOnewayReport(core::ProgramState& st, const OneWayResults& res, int decimals);

// The Means table: the whole population, then one line per group with its value
// and value label.
void writeMeansReport(core::ProgramState& st, const OneWayResults& res, int xVariable,
                      const core::ValueLabelTable& labels, int decimals);

// Commands 304 and 401 (meansAsOneway chooses): every Y variable (outer) with
// every X variable (inner), a variable with itself passed over.
void runMeansOneway(core::ProgramState& st);

}  // namespace procedures
