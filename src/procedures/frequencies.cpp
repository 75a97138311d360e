#include "procedures/frequencies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "data/analysis_checks.h"
#include "data/case_loop.h"
#include "data/memory.h"
#include "data/pair_relay.h"
#include "data/value_labels.h"
#include "data/value_store.h"
#include "numeric/real48.h"
#include "numeric/sorting.h"
#include "procedures/sort_indicator.h"
#include "procedures/category_value.h"
#include "procedures/chart_scale.h"
#include "procedures/chosen_variables.h"
#include "procedures/small_code.h"
#include "report/indicator.h"
#include "report/number_format.h"
#include "report/report_writer.h"
#include "report/text_ops.h"

namespace procedures {

namespace {

// A table of 250 entries and its hash, per chosen variable.
constexpr size_t tableRoom = 250 * 16 + 512 * 2 + sizeof(procedures::VariableCounts);

HistogramSettings frequencyHistogram(const core::OptionSet& o) {
  HistogramSettings h;
  h.vertical = o.freqVertical != 0;
  h.normal = o.freqNormal != 0;
  h.intervals = o.freqIntervals;
  h.minimum = o.freqHistMinimum;
  h.increment = o.freqHistIncrement;
  return h;
}

// A frequency table filled value by value: small whole codes found by index,
// other values through a hash of those met so far (values compare as doubles,
// so -0 meets 0 and a NaN meets nothing, as a plain search would have it).
struct TableCounter {
  static constexpr size_t slots = 512;  // a power of two above twice the 250 entries
  FrequencyTable table;
  std::array<int16_t, slots> slot;  // entry index + 1, 0 for empty
  std::array<int16_t, 256> ofCode;  // entry index + 1 of codes 0..255, 0 for none yet
  TableCounter() {
    slot.fill(0);
    ofCode.fill(0);
    table.entries.reserve(maxFrequencyValues);
  }
  static size_t hashOf(double x) {
    if (x == 0) x = 0;  // -0 and 0 are one value
    uint64_t b;
    std::memcpy(&b, &x, 8);
    b ^= b >> 29;
    b *= 0xbf58476d1ce4e5b9ull;
    b ^= b >> 32;
    return size_t(b) & (slots - 1);
  }
  void add(double x) {
    if (const int code = smallWholeCode(x); code >= 0) {
      if (const int16_t e = ofCode[size_t(code)]) table.entries[size_t(e - 1)].count += 1;
      else if (append(x)) ofCode[size_t(code)] = int16_t(table.entries.size());
      return;
    }
    if (x != x) {  // never equal to an entry: always a new one
      append(x);
      return;
    }
    size_t h = hashOf(x);
    for (;; h = (h + 1) & (slots - 1)) {
      const int16_t e = slot[h];
      if (e == 0) break;
      ValueCount& entry = table.entries[size_t(e - 1)];
      if (entry.value == x) {
        entry.count += 1;
        return;
      }
    }
    if (append(x)) slot[h] = int16_t(table.entries.size());
  }
  bool append(double x) {
    if (table.entries.size() == maxFrequencyValues) {
      table.tooMany = true;
      return false;
    }
    table.entries.push_back({x, 1});
    return true;
  }
};

std::string percent(const core::ProgramState& st, double p) {
  return report::formatNumber(st, p, 9, 1);
}

int32_t allCases(const FrequencyResults& res) {
  return res.valid + res.sysMissing + res.userMissing;
}

// The percents of the table's rows and the lengths of the bar chart's bars.
void addTableFigures(FrequencyResults& res) {
  const double n = res.valid;
  const double total = allCases(res);
  double cumulative = 0;
  double largest = 0;
  for (const ValueCount& e : res.table.entries) {
    cumulative = numeric::roundReal48(cumulative + e.count / n * 100);
    res.percents.push_back({e.count / total * 100, e.count / n * 100, cumulative});
    largest = std::max(largest, e.count);
  }
  res.userMissingPercent = res.userMissing / total * 100;
  res.sysMissingPercent = res.sysMissing / total * 100;
  res.barUnit = chartUnit(int64_t(largest));
  const double scale = res.barUnit * 0.1;
  for (const ValueCount& e : res.table.entries)
    res.barLengths.push_back(int(std::nearbyint(e.count / scale)));
}

void writeTooMany(core::ProgramState& st) {
  report::writeReportLine(st, "\r\n\r\n*** Ordinex cannot calculate this statistics\r\n"
                              "    because there is to many values in one variable ***");
}

void writeValidCases(core::ProgramState& st, const FrequencyResults& res) {
  report::writeReportLine(st, "\r\nValid Cases" + report::intToText(res.valid, 9) +
                                  report::codedBlanks(6) + "Missing Cases" +
                                  report::intToText(res.sysMissing + res.userMissing, 6));
}

// The title, and then the report or the reason there is none. `report` writes
// what follows the title.
template <class Report>
void reportVariable(core::ProgramState& st, int v, int32_t valid, Report report) {
  const auto& d = st.data;
  const std::string label = v <= core::maxVariables ? d.dict.labels[size_t(v)] : std::string();
  report::writeReportLine(st, "FREQUENCIES: " + d.dict.variables[size_t(v)].name + "  " + label);
  if (valid == 0) {
    report::writeReportLine(st, "\r\n*** Variable is missing for every case ***");
    return;
  }
  const core::ValueLabelTable labels = data::loadValueLabels(st, v);
  if (st.abortFlag) {
    report::writeReportLine(st, "\r\n\r\n*** User interrupted ***");
    return;
  }
  report(labels);
}

const core::VariableInfo& variableInfo(const core::ProgramState& st, int v) {
  return st.data.dict.variables[size_t(v)];
}

// The store of an overflowed numeric variable sorted by its values, for the
// statistics that read them in order; nothing when the table holds them all.
const core::ValueStore* sortIfOverflowed(core::ProgramState& st, const VariableCounts& c) {
  if (!c.table.tooMany || !core::isNumericType(variableInfo(st, c.variable).type)) return nullptr;
  numeric::sortValueStore(st.data.store, 1, sortIndicator(st));
  return &st.data.store;
}

}  // namespace

FrequencyTable countFrequencies(const core::ValueStore& store) {
  // Once the table is full a value already in it is still counted; a new one is not.
  TableCounter c;
  for (const core::ValueEntry& e : store.entries) c.add(e.first);
  return c.table;
}

FrequencyTable sortFrequencies(const FrequencyTable& table, bool byFrequency, bool numericValues) {
  numeric::RecordTable records;
  records.records.reserve(table.entries.size());
  for (const ValueCount& e : table.entries) records.records.push_back({e.value, e.count});
  const int n = int(records.records.size());
  if (byFrequency) {
    numeric::sortRecords(records, 1, n, 2, true);
    numeric::reverseRecords(records, n);
  } else {
    numeric::sortRecords(records, 1, n, 1, numericValues);
  }
  FrequencyTable out;
  out.tooMany = table.tooMany;
  for (const numeric::Record& r : records.records) out.entries.push_back({r[0], r[1]});
  return out;
}

namespace {

// What a value changes in its variable's counts but the table.
struct ValueTally {
  MomentRecord moments;
  int32_t valid, sysMissing, userMissing;
};

ValueTally tallyOf(const VariableCounts& c) {
  return {c.moments, c.valid, c.sysMissing, c.userMissing};
}

void keepTally(VariableCounts& c, const ValueTally& t) {
  c.moments = t.moments;
  c.valid = t.valid;
  c.sysMissing = t.sysMissing;
  c.userMissing = t.userMissing;
}

}  // namespace

std::vector<VariableCounts> countChosen(core::ProgramState& st, const std::vector<int>& chosen) {
  auto& d = st.data;
  std::vector<VariableCounts> counts(chosen.size());
  std::vector<TableCounter> counters(chosen.size());
  std::vector<const core::VariableInfo*> infos;
  for (size_t q = 0; q < chosen.size(); ++q) {
    counts[q].variable = chosen[q];
    infos.push_back(&d.dict.variables[size_t(chosen[q])]);
  }
  // A value into its variable's tallies, moments and table.
  const auto tally = [](auto& t, TableCounter& counter, double missing, double x) {
    if (x == core::systemMissing) {
      ++t.sysMissing;
    } else if (x == missing) {
      ++t.userMissing;
    } else {
      ++t.valid;
      addObservation(t.moments, x);
      if (!counter.table.tooMany) counter.add(x);
    }
  };
  const auto countValue = [tally](VariableCounts& c, TableCounter& counter,
                                  const core::VariableInfo& info, double x) {
    tally(c, counter, info.missingValue, x);
  };
  const size_t k = chosen.size();
  if (!data::relayWorthwhile(st)) {
    data::forEachSelectedCase(st, [&](const char* row, int) {
      for (size_t q = 0; q < k; ++q)
        countValue(counts[q], counters[q], *infos[q],
                   data::valueInRow(row, size_t(counts[q].variable)));
      return true;
    });
  } else {
    // The values are counted on a second thread while this one reads the
    // cases: whole cases to a batch, each case's chosen values in turn, as the
    // loop above takes them. Where the counts are is copied into the visit:
    // nothing that thread reads shares a line of memory with what this one
    // writes as it reads (measured, that costs more than the second thread
    // saves).
    struct Place {
      VariableCounts* counts;
      TableCounter* counters;
      const core::VariableInfo* const* infos;
      size_t k;
    };
    const data::BatchRelay<double>::Visit countBeside =
        [p = Place{counts.data(), counters.data(), infos.data(), k}, countValue,
         tally](std::span<const double> values) {
          if (p.k == 2) {
            // Two variables, the commonest choice: their tallies in locals
            // through the batch, so each mean's chain of divisions waits on
            // no store and load of it.
            ValueTally t0 = tallyOf(p.counts[0]), t1 = tallyOf(p.counts[1]);
            const double missing0 = p.infos[0]->missingValue;
            const double missing1 = p.infos[1]->missingValue;
            for (size_t at = 0; at < values.size(); at += 2) {
              tally(t0, p.counters[0], missing0, values[at]);
              tally(t1, p.counters[1], missing1, values[at + 1]);
            }
            keepTally(p.counts[0], t0);
            keepTally(p.counts[1], t1);
            return;
          }
          for (size_t at = 0; at < values.size(); at += p.k)
            for (size_t q = 0; q < p.k; ++q)
              countValue(p.counts[q], p.counters[q], *p.infos[q], values[at + q]);
        };
    data::BatchRelay<double> relay(countBeside);
    data::relayWholeCases(st, relay, k, [&chosen, k](const char* row, double* values) {
      for (size_t v = 0; v < k; ++v) values[v] = data::valueInRow(row, size_t(chosen[v]));
      return true;
    });
    relay.finish();
  }
  for (size_t q = 0; q < chosen.size(); ++q) counts[q].table = std::move(counters[q].table);
  return counts;
}

VariableCounts countCollected(int v, const core::ValueStore& store) {
  VariableCounts c;
  c.variable = v;
  c.table = countFrequencies(store);
  c.moments = accumulateColumn(store, 1);
  c.valid = store.pairCount();
  c.sysMissing = store.sysMissingCount;
  c.userMissing = store.userMissingCount;
  return c;
}

FrequencyResults computeFrequencies(const VariableCounts& counts, const core::VariableInfo& info,
                                    const core::OptionSet& o, const core::ValueStore* sortedValues) {
  FrequencyResults res;
  res.variable = counts.variable;
  res.valid = counts.valid;
  res.sysMissing = counts.sysMissing;
  res.userMissing = counts.userMissing;
  res.decimals = info.decimals;
  const bool numericValues = core::isNumericType(info.type);
  // An overflowed table is not printed, so it needs no order.
  res.table = counts.table.tooMany ? counts.table
                                   : sortFrequencies(counts.table, o.freqSortBy != 0, numericValues);
  addTableFigures(res);
  if (!numericValues || counts.valid == 0) return res;
  const MomentRecord moments = finishedMoments(counts.moments);
  if (o.freqHistogram)
    res.histogram = sortedValues ? computeHistogram(frequencyHistogram(o), *sortedValues, o.outputWidth)
                                 : computeHistogram(frequencyHistogram(o), counts.table.entries,
                                                    moments, o.outputWidth);
  if (!o.freqDescriptives && !o.freqPercentiles) return res;
  std::vector<ValueCount> ascending;
  if (!sortedValues)
    ascending = o.freqSortBy == 0 ? res.table.entries
                                  : sortFrequencies(counts.table, false, true).entries;
  const AscendingValues values =
      sortedValues ? ascendingValues(*sortedValues) : ascendingValues(ascending);
  res.statisticDecimals = statisticDecimals(info.decimals);
  if (o.freqDescriptives) res.summary = columnSummary(moments, values);
  if (o.freqPercentiles)
    res.percentiles = percentileTable(values, o.freqPercentileCount, info.decimals);
  return res;
}

void writeFrequencyTable(core::ProgramState& st, const FrequencyResults& res,
                         const core::ValueLabelTable& labels) {
  const int v = res.variable;
  report::writeReportLine(
      st, "\r\n" + report::codedBlanks(57) + "Valid" + report::codedBlanks(5) + "Cum");
  report::writeReportLine(st,
                          report::codedBlanks(29) + "Value  Frequency  Percent  Percent  Percent");
  report::writeReportLine(st, "");
  for (size_t i = 0; i < res.table.entries.size(); ++i) {
    const ValueCount& e = res.table.entries[i];
    const FrequencyResults::Percents& p = res.percents[i];
    report::writeReport(st, report::padRight(data::valueLabelOf(labels, e.value), 25) +
                                report::padLeft(formatCategoryValue(st, v, e.value, 8, res.decimals), 9));
    report::writeReportLine(st, report::formatNumber(st, e.count, 10, 0) + percent(st, p.ofAll) +
                                    percent(st, p.ofValid) + percent(st, p.cumulative));
  }
  const double missingValue = st.data.dict.variables[size_t(v)].missingValue;
  if (res.userMissing > 0)
    report::writeReportLine(st, formatCategoryValue(st, v, missingValue, 34, res.decimals) +
                                    report::intToText(res.userMissing, 10) +
                                    percent(st, res.userMissingPercent) + report::codedBlanks(3) +
                                    "MISSING");
  if (res.sysMissing > 0)
    report::writeReportLine(
        st, report::codedBlanks(31) + ".  " + report::intToText(res.sysMissing, 10) +
                percent(st, res.sysMissingPercent) + report::codedBlanks(3) + "MISSING");
  report::writeReportLine(st, report::codedBlanks(37) + "--------  -------  -------");
  report::writeReportLine(st, report::codedBlanks(29) + "TOTAL" +
                                  report::intToText(allCases(res), 10) + report::codedBlanks(4) +
                                  "100.0" + report::codedBlanks(4) + "100.0");
}

void writeBarChart(core::ProgramState& st, const FrequencyResults& res,
                   const core::ValueLabelTable& labels) {
  report::writeReportLine(st, "\r\n");
  for (size_t i = 0; i < res.table.entries.size(); ++i) {
    const ValueCount& e = res.table.entries[i];
    const std::string label = data::valueLabelOf(labels, e.value);
    report::writeReport(st, label.empty()
                                ? formatCategoryValue(st, res.variable, e.value, 20, res.decimals)
                                : report::padLeft(label, 20));
    report::writeReportLine(st, std::string(" ") + lowerBlock +
                                    report::replicate(lowerBlock, res.barLengths[i]) +
                                    " " + report::intToText(int32_t(e.count), 0));
  }
  report::writeReportLine(st, report::codedBlanks(21) + "I");
  writeCountAxis(st, res.barUnit);
}

void writeFrequencies(core::ProgramState& st, const FrequencyResults& res,
                      const core::ValueLabelTable& labels) {
  const auto& o = st.options;
  if (res.table.tooMany) {
    writeTooMany(st);
  } else {
    data::writeSelectionHeader(st);
    if (o.freqTable) writeFrequencyTable(st, res, labels);
    if (o.freqBarChart) writeBarChart(st, res, labels);
  }
  if (res.histogram) writeHistogram(st, *res.histogram);
  if (res.summary) writeStatisticsBlock(st, *res.summary, res.statisticDecimals);
  if (res.percentiles) writePercentileTable(st, *res.percentiles);
  writeValidCases(st, res);
}

void runFrequencies(core::ProgramState& st) {
  const std::vector<int> chosen = chosenVariables(st.data.dict, st.keyboardMode);
  if (st.keyboardMode) {
    for (int v : chosen) {
      if (st.abortFlag) continue;
      data::collectValues(st, v);
      const VariableCounts c = countCollected(v, st.data.store);
      reportVariable(st, v, c.valid, [&](const core::ValueLabelTable& labels) {
        const core::ValueStore* values = sortIfOverflowed(st, c);
        writeFrequencies(st, computeFrequencies(c, variableInfo(st, v), st.options, values), labels);
      });
      data::releaseProcedureMemory(st);
      report::reportEnd(st);
    }
    return;
  }
  const size_t mark = data::takeHeapMark(st);
  st.memory.mark = mark;
  std::vector<VariableCounts> counts;
  if (st.abortFlag) return;
  if (data::memoryAvailable(st, chosen.size() * tableRoom))
    counts = countChosen(st, chosen);
  else if (!chosen.empty())  // no room for the tables: the first variable says so
    counts.push_back({chosen[0], {}, {}, 1, 0, 0});
  report::showIndicator(st, "", st.screen.colours.statusAttr);
  for (size_t q = 0; q < counts.size(); ++q) {
    // An interruption of the counting pass ends the first variable with its
    // message; the others are passed over, as after any interruption.
    if (st.abortFlag && q > 0) continue;
    const VariableCounts& c = counts[q];
    reportVariable(st, c.variable, c.valid, [&](const core::ValueLabelTable& labels) {
      // Too many values for the table: the histogram, the statistics and the
      // percentiles need every value.
      if (c.table.tooMany) data::collectValues(st, c.variable);
      if (st.abortFlag) {
        report::writeReportLine(st, "\r\n\r\n*** User interrupted ***");
        return;
      }
      const core::ValueStore* values = sortIfOverflowed(st, c);
      writeFrequencies(st, computeFrequencies(c, variableInfo(st, c.variable), st.options, values),
                       labels);
    });
    data::releaseProcedureMemory(st);
    report::reportEnd(st);
  }
  data::releaseToMark(st, mark);
}

}  // namespace procedures
