// Means and one-way analysis of variance: for every (Y, X) pair, the Y values
// grouped by the distinct X values, summarised per group (Means) or tested for
// equal group means with the F ratio (Oneway).
#pragma once
#include <array>
#include <cstdint>

#include "core/program_state.h"
#include "data/pair_stream.h"
#include "procedures/group_table.h"  // maxGroups, shared with the rank tests
#include "procedures/univariate_stats.h"

namespace procedures {


// One record per distinct X value (its key), in order of first appearance until
// sorted, and the total of every Y value that entered a group.
struct GroupSet {
  std::array<MomentRecord, maxGroups> groups{};  // groups[g - 1] is group g
  // Numeric keys that are whole codes 0..255 find their group by index:
  // groups[groupOfCode[code] - 1], 0 while the code has none.
  std::array<int16_t, 256> groupOfCode{};
  MomentRecord total;
  int count = 0;         // k
  bool tooMany = false;  // a 251st distinct X value was met
  int32_t outside = 0;   // pairs left out by the range of X
};

// How the X values are grouped: only those in [low, high] when filtered (Oneway),
// and as numbers or, for a string grouping variable, as their 8 stored bytes.
struct GroupingRule {
  bool filterRange = false;
  int16_t low = 0, high = 0;
  bool keysAsText = false;
};

// Adds the pair (x, y) to its group; a pair beyond the 250th group enters no
// record, not even the total.
void addGroupPair(GroupSet& set, const GroupingRule& rule, double x, double y);

// The groups of the (x, y) pairs of the store, in store order.
void buildGroups(GroupSet& set, const core::ValueStore& store, const GroupingRule& rule);

// The group's spread and the confidence interval for its mean; only for a
// group whose values vary.
struct GroupInterval {
  bool varies = false;
  double sd = 0, se = 0, low = 0, high = 0;
};

// F and its sums of squares (each held to 6-byte real precision), with the
// groups sorted by key and their variances finished. F is blankValue with fewer
// than two groups, too many groups, no degrees of freedom within groups
// (N = k) or a between- or within-group sum of squares of 0; the mean squares
// and F's probability are there when F is.
struct OneWayResults {
  GroupSet set;
  double ssBetween = 0, ssWithin = 0, ssTotal = 0;
  double f = core::blankValue;
  int32_t dfBetween = 0;  // k - 1
  double dfWithin = 0;    // N - k
  double dfTotal = 0;     // N - 1
  double msBetween = core::blankValue, msWithin = core::blankValue;
  double fProbability = core::blankValue;
  // [0] the total, [g] group g; filled when an interval level is given.
  std::array<GroupInterval, maxGroups + 1> intervals{};
};

// The analysis of the groups; level (percent) asks for the intervals of the
// group means, 0 for none.
OneWayResults computeOneWay(const GroupSet& groups, int level);
// The same of the store's pairs.
OneWayResults computeOneWay(const core::ValueStore& store, const GroupingRule& rule, int level);

// One line of the Oneway group table (g = 0: the total record): count, mean,
// and, when the group varies, standard deviation, standard error and the
// confidence interval for the mean.
std::string groupLineText(const core::ProgramState& st, const OneWayResults& res, int g,
                          int decimals);

// The analysis-of-variance table (and the group table when asked for), or the
// reason F could not be computed.
void writeOnewayReport(core::ProgramState& st, const OneWayResults& res, int decimals);

// The Means table: the whole population, then one line per group with its value
// (xDecimals) and value label.
void writeMeansReport(core::ProgramState& st, const OneWayResults& res, int xVariable,
                      const core::ValueLabelTable& labels, int xDecimals, int decimals);

// Commands 304 and 401 (meansAsOneway chooses), one pair: accumulates while
// the pair is read, then reports.
data::PairAccumulation streamMeansOneway(core::ProgramState& st);
// Before each pair: Means may group by a string or date variable when the
// values are numbers; Oneway takes numbers only.
void admitMeansStrings(core::ProgramState& st);

}  // namespace procedures
