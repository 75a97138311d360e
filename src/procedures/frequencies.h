// Frequencies: for every chosen variable the table of its distinct values, a
// bar chart of their counts, a histogram, the statistics block and the
// percentiles, as the options ask.
#pragma once
#include <cstdint>
#include <vector>

#include "core/program_state.h"

namespace procedures {

inline constexpr int maxFrequencyValues = 250;

struct FrequencyEntry {
  double value = 0;  // a number, or 8 stored characters of any other variable
  double count = 0;
};

struct FrequencyTable {
  std::vector<FrequencyEntry> entries;  // in order of first appearance until sorted
  bool tooMany = false;                 // a 251st distinct value was met (and not counted)
};

// Counts the first values of the store; values equal as doubles share an entry.
FrequencyTable countFrequencies(const core::ValueStore& store);

// The table in report order: descending counts (the reverse of an ascending
// sort), or ascending values, as numbers or as 8-character texts.
FrequencyTable sortFrequencies(const FrequencyTable& table, bool byFrequency, bool numericValues);

// The table of variable v with value labels, missing rows and totals; n valid
// values, sysMissing and userMissing cases left out.
void writeFrequencyTable(core::ProgramState& st, int v, const FrequencyTable& table,
                         const core::ValueLabelTable& labels, int32_t n, int32_t sysMissing,
                         int32_t userMissing, int decimals);

// One bar per entry, in table order, with the count axis below.
void writeBarChart(core::ProgramState& st, int v, const FrequencyTable& table,
                   const core::ValueLabelTable& labels, int decimals);

// Everything after the title for the values of variable v collected in the
// value store (at least one): table, bar chart, histogram, statistics,
// percentiles and the Valid Cases line, as the options ask. Sorts the store.
void writeFrequencyReport(core::ProgramState& st, int v, const core::ValueLabelTable& labels);

// Every variable marked x, y or z (KEYBRD1 and KEYBRD2 in keyboard mode) in
// turn, each report ended on its own.
void runFrequencies(core::ProgramState& st);

}  // namespace procedures
