// Frequencies: for every chosen variable the table of its distinct values, a
// bar chart of their counts, a histogram, the statistics block and the
// percentiles, as the options ask.
//
// One pass over the cases counts every chosen variable into a table of at most
// 250 values, with its moments; everything the report prints follows from that
// table. Only a variable with more distinct values has its values gathered
// into the value store, for its histogram, statistics and percentiles.
// Keyboard data are gathered first and counted from the store.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/program_state.h"
#include "procedures/histogram.h"
#include "procedures/univariate_stats.h"
#include "procedures/value_count.h"

namespace procedures {

inline constexpr int maxFrequencyValues = 250;

struct FrequencyTable {
  std::vector<ValueCount> entries;  // in order of first appearance until sorted
  bool tooMany = false;             // a 251st distinct value was met (and not counted)
};

// Counts the first values of the store; values equal as doubles share an entry.
FrequencyTable countFrequencies(const core::ValueStore& store);

// The table in report order: descending counts (the reverse of an ascending
// sort), or ascending values, as numbers or as 8-character texts.
FrequencyTable sortFrequencies(const FrequencyTable& table, bool byFrequency, bool numericValues);

// A chosen variable as the counting pass left it.
struct VariableCounts {
  int variable = 0;
  FrequencyTable table;   // first appearance order
  MomentRecord moments;   // of the valid values in case order, variance not finished
  int32_t valid = 0, sysMissing = 0, userMissing = 0;
};

// The counts of variable v from its values collected in the store.
VariableCounts countCollected(int v, const core::ValueStore& store);

// One pass over the cases counts every chosen variable at once.
std::vector<VariableCounts> countChosen(core::ProgramState& st, const std::vector<int>& chosen);

// What the report of one variable prints.
struct FrequencyResults {
  int variable = 0;
  int32_t valid = 0, sysMissing = 0, userMissing = 0;
  int decimals = 0;      // the variable's print decimals
  FrequencyTable table;  // in report order
  // Per table entry, in table order: its percent of all cases and of the valid
  // ones, and the cumulative valid percent, held to 6-byte precision.
  struct Percents {
    double ofAll = 0, ofValid = 0, cumulative = 0;
  };
  std::vector<Percents> percents;
  double userMissingPercent = 0, sysMissingPercent = 0;  // of all cases
  int32_t barUnit = 1;          // cases per tick of the bar chart's axis
  std::vector<int> barLengths;  // per entry: the characters after each bar's first
  std::optional<HistogramChart> histogram;
  std::optional<ColumnSummary> summary;
  int statisticDecimals = 3;
  std::optional<PercentileTable> percentiles;
};

// The results of a variable from its counts. The histogram, the statistics and
// the percentiles take its values from `sortedValues` (every valid value, the
// store sorted by column 1) when given, which they need when the table has
// overflowed; otherwise from the table.
FrequencyResults computeFrequencies(const VariableCounts& counts, const core::VariableInfo& info,
                                    const core::OptionSet& options,
                                    const core::ValueStore* sortedValues = nullptr);

// The table of variable v with value labels, missing rows and totals.
void writeFrequencyTable(core::ProgramState& st, const FrequencyResults& res,
                         const core::ValueLabelTable& labels);

// One bar per entry, in table order, with the count axis below.
void writeBarChart(core::ProgramState& st, const FrequencyResults& res,
                   const core::ValueLabelTable& labels);

// Everything after the title: the table, bar chart, histogram, statistics,
// percentiles and the Valid Cases line, as the options ask.
void writeFrequencies(core::ProgramState& st, const FrequencyResults& res,
                      const core::ValueLabelTable& labels);

// Every variable marked x, y or z (KEYBRD1 and KEYBRD2 in keyboard mode) in
// turn, each report ended on its own.
void runFrequencies(core::ProgramState& st);

}  // namespace procedures
