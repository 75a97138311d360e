#include "procedures/frequencies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "data/analysis_checks.h"
#include "data/case_loop.h"
#include "data/memory.h"
#include "data/value_labels.h"
#include "data/value_store.h"
#include "numeric/real48.h"
#include "numeric/sorting.h"
#include "procedures/sort_indicator.h"
#include "procedures/category_value.h"
#include "procedures/chart_scale.h"
#include "report/indicator.h"
#include "report/number_format.h"
#include "report/report_writer.h"
#include "report/text_ops.h"

namespace procedures {

namespace {

// A table of 250 entries and its hash, per chosen variable.
constexpr size_t tableRoom = 250 * 16 + 512 * 2 + sizeof(procedures::VariableCounts);

bool isMarked(const core::VariableInfo& v) {
  return v.mark == 'x' || v.mark == 'y' || v.mark == 'z';
}

std::vector<int> chosenVariables(const core::ProgramState& st) {
  std::vector<int> chosen;
  const auto& dict = st.data.dict;
  if (st.keyboardMode) {
    for (int v : {core::keyboardVar1, core::keyboardVar2})
      if (isMarked(dict.variables[size_t(v)])) chosen.push_back(v);
    return chosen;
  }
  for (int v = 1; v <= dict.recordWidth && v <= core::maxVariables; ++v)
    if (isMarked(dict.variables[size_t(v)])) chosen.push_back(v);
  return chosen;
}

HistogramSettings frequencyHistogram(const core::OptionSet& o) {
  HistogramSettings h;
  h.vertical = o.freqVertical != 0;
  h.normal = o.freqNormal != 0;
  h.intervals = o.freqIntervals;
  h.minimum = o.freqHistMinimum;
  h.increment = o.freqHistIncrement;
  return h;
}

// A frequency table filled value by value, with a hash of the values met so
// far in front of the search (values compare as doubles, so -0 meets 0 and a
// NaN meets nothing, as a plain search would have it).
struct TableCounter {
  static constexpr size_t slots = 512;  // a power of two above twice the 250 entries
  FrequencyTable table;
  std::array<int16_t, slots> slot;  // entry index + 1, 0 for empty
  TableCounter() {
    slot.fill(0);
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

// One pass over the cases for every chosen variable at once.
std::vector<VariableCounts> countChosen(core::ProgramState& st, const std::vector<int>& chosen) {
  auto& d = st.data;
  std::vector<VariableCounts> counts(chosen.size());
  std::vector<TableCounter> counters(chosen.size());
  std::vector<const core::VariableInfo*> infos;
  for (size_t q = 0; q < chosen.size(); ++q) {
    counts[q].variable = chosen[q];
    infos.push_back(&d.dict.variables[size_t(chosen[q])]);
  }
  data::forEachSelectedCase(st, [&](int r) {
    for (size_t q = 0; q < chosen.size(); ++q) {
      VariableCounts& c = counts[q];
      const double x = d.block.slot(r, c.variable);
      if (x == core::systemMissing) {
        ++c.sysMissing;
      } else if (x == infos[q]->missingValue) {
        ++c.userMissing;
      } else {
        ++c.valid;
        addObservation(c.moments, x);
        if (!counters[q].table.tooMany) counters[q].add(x);
      }
    }
    return true;
  });
  for (size_t q = 0; q < chosen.size(); ++q) counts[q].table = std::move(counters[q].table);
  return counts;
}

std::string percent(const core::ProgramState& st, double part, double whole) {
  return report::formatNumber(st, part / whole * 100, 9, 1);
}

// The statistics of values given as ascending distinct values with their
// counts: the same sums, in the same order, as over the sorted values one by one.
ColumnSummary summarizeAscending(const MomentRecord& moments, const std::vector<ValueCount>& up,
                                 const OrderStatistic& x) {
  ColumnSummary out;
  out.moments = moments;
  const double n = moments.n;
  const double m = moments.mean;
  double s3 = 0, s4 = 0;
  for (const ValueCount& v : up) {
    const double d = v.value - m;
    const double d2 = d * d;
    for (double i = 0; i < v.count; ++i) {
      s3 += d2 * d;
      s4 += d2 * d2;
    }
  }
  const double m2 = moments.spread * (n - 1) / n;
  if (m2 != 0) {
    out.skewness = numeric::roundReal48((s3 / n) / (std::sqrt(m2) * m2));
    out.kurtosis = numeric::roundReal48((s4 / n) / (m2 * m2) - 3);
  }
  // The longest run, the smallest value among equally long ones.
  double best = 1;
  out.sampleMode = up.front().value;
  for (const ValueCount& v : up)
    if (v.count > best) {
      best = v.count;
      out.sampleMode = v.value;
    }
  const int32_t count = int32_t(n);
  out.median = count % 2 == 1 ? x(count / 2 + 1) : (x(count / 2) + x(count / 2 + 1)) / 2;
  out.standardDeviation = std::sqrt(moments.spread);
  out.standardError = out.standardDeviation / std::sqrt(n);
  return out;
}

void writeTooMany(core::ProgramState& st) {
  report::writeReportLine(st, "\r\n\r\n*** Ordinex cannot calculate this statistics\r\n"
                              "    because there is to many values in one variable ***");
}

void writeValidCases(core::ProgramState& st, const FrequencyResults& res) {
  report::writeReportLine(st, "\r\nValid Cases" + report::intToText(res.valid, 9) +
                                  report::blanks(6) + "Missing Cases" +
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

FrequencyResults computeFrequencies(const VariableCounts& counts, const core::VariableInfo& info,
                                    const core::OptionSet& o) {
  FrequencyResults res;
  res.variable = counts.variable;
  res.valid = counts.valid;
  res.sysMissing = counts.sysMissing;
  res.userMissing = counts.userMissing;
  res.decimals = info.decimals;
  const bool numericValues = core::isNumericType(info.type);
  res.table = sortFrequencies(counts.table, o.freqSortBy != 0, numericValues);
  if (!numericValues || counts.valid == 0) return res;
  const MomentRecord moments = finishedMoments(counts.moments);
  if (o.freqHistogram)
    res.histogram = computeHistogram(frequencyHistogram(o), counts.table.entries, moments,
                                     o.outputWidth);
  if (!o.freqDescriptives && !o.freqPercentiles) return res;
  // The k-th smallest value: the distinct values in ascending order with the
  // number of values up to each.
  const std::vector<ValueCount> up =
      o.freqSortBy == 0 ? res.table.entries : sortFrequencies(counts.table, false, true).entries;
  std::vector<double> ends;
  double total = 0;
  for (const ValueCount& v : up) ends.push_back(total += v.count);
  const OrderStatistic x = [&](int32_t k) {
    return up[size_t(std::lower_bound(ends.begin(), ends.end(), double(k)) - ends.begin())].value;
  };
  res.statisticDecimals = std::max<int>(info.decimals, 3);
  if (o.freqDescriptives) res.summary = summarizeAscending(moments, up, x);
  if (o.freqPercentiles) {
    res.percentileGroups = o.freqPercentileCount;
    for (int s = 1; s <= o.freqPercentileCount - 1; ++s)
      res.percentiles.push_back(percentileValue(x, counts.valid, s, o.freqPercentileCount));
  }
  return res;
}

void writeFrequencyTable(core::ProgramState& st, const FrequencyResults& res,
                         const core::ValueLabelTable& labels) {
  const int v = res.variable;
  const double n = res.valid;
  const double total = n + res.sysMissing + res.userMissing;
  report::writeReportLine(st, "\r\n" + report::blanks(57) + "Valid" + report::blanks(5) + "Cum");
  report::writeReportLine(st, report::blanks(29) + "Value  Frequency  Percent  Percent  Percent");
  report::writeReportLine(st, "");
  double cumulative = 0;
  for (const ValueCount& e : res.table.entries) {
    cumulative = numeric::roundReal48(cumulative + e.count / n * 100);
    report::writeReport(st, report::padRight(data::valueLabelOf(labels, e.value), 25) +
                                report::padLeft(formatCategoryValue(st, v, e.value, 8, res.decimals), 9));
    report::writeReportLine(st, report::formatNumber(st, e.count, 10, 0) + percent(st, e.count, total) +
                                    percent(st, e.count, n) +
                                    report::formatNumber(st, cumulative, 9, 1));
  }
  const double missingValue = st.data.dict.variables[size_t(v)].missingValue;
  if (res.userMissing > 0)
    report::writeReportLine(st, formatCategoryValue(st, v, missingValue, 34, res.decimals) +
                                    report::intToText(res.userMissing, 10) +
                                    percent(st, res.userMissing, total) + report::blanks(3) + "MISSING");
  if (res.sysMissing > 0)
    report::writeReportLine(st, report::blanks(31) + ".  " + report::intToText(res.sysMissing, 10) +
                                    percent(st, res.sysMissing, total) + report::blanks(3) + "MISSING");
  report::writeReportLine(st, report::blanks(37) + "--------  -------  -------");
  report::writeReportLine(st, report::blanks(29) + "TOTAL" + report::intToText(int32_t(total), 10) +
                                  report::blanks(4) + "100.0" + report::blanks(4) + "100.0");
}

void writeBarChart(core::ProgramState& st, const FrequencyResults& res,
                   const core::ValueLabelTable& labels) {
  double largest = 0;
  for (const ValueCount& e : res.table.entries) largest = std::max(largest, e.count);
  const int32_t unit = chartUnit(int64_t(largest));
  const double scale = unit * 0.1;
  report::writeReportLine(st, "\r\n");
  for (const ValueCount& e : res.table.entries) {
    const std::string label = data::valueLabelOf(labels, e.value);
    report::writeReport(st, label.empty()
                                ? formatCategoryValue(st, res.variable, e.value, 20, res.decimals)
                                : report::padLeft(label, 20));
    report::writeReportLine(st, std::string(" ") + lowerBlock +
                                    report::replicate(lowerBlock, int(std::nearbyint(e.count / scale))) +
                                    " " + report::intToText(int32_t(e.count), 0));
  }
  report::writeReportLine(st, report::blanks(21) + "I");
  writeCountAxis(st, unit);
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
  if (res.percentileGroups) writePercentileTable(st, res.percentiles, res.decimals, res.percentileGroups);
  writeValidCases(st, res);
}

void writeFrequencyReport(core::ProgramState& st, int v, const core::ValueLabelTable& labels) {
  const core::VariableInfo& info = st.data.dict.variables[size_t(v)];
  const core::ValueStore& store = st.data.store;
  const auto& o = st.options;
  FrequencyResults res;
  res.variable = v;
  res.valid = store.pairCount();
  res.sysMissing = store.sysMissingCount;
  res.userMissing = store.userMissingCount;
  res.decimals = store.printDecimalsX;
  const FrequencyTable counted = countFrequencies(store);
  res.table = counted.tooMany ? counted
                              : sortFrequencies(counted, o.freqSortBy != 0, core::isNumericType(info.type));
  if (core::isNumericType(info.type)) {
    if (o.freqHistogram) res.histogram = computeHistogram(frequencyHistogram(o), store, o.outputWidth);
    if (o.freqDescriptives) {
      res.summary = shapeStatistics(st.data.store, sortIndicator(st));
      res.statisticDecimals = statisticDecimals(store);
    }
    if (o.freqPercentiles) {
      numeric::sortValueStore(st.data.store, 1, sortIndicator(st));
      res.percentileGroups = o.freqPercentileCount;
      for (int s = 1; s <= o.freqPercentileCount - 1; ++s)
        res.percentiles.push_back(percentileValue(store, s, o.freqPercentileCount));
    }
  }
  writeFrequencies(st, res, labels);
}

void runFrequencies(core::ProgramState& st) {
  const std::vector<int> chosen = chosenVariables(st);
  if (st.keyboardMode) {
    for (int v : chosen) {
      if (st.abortFlag) continue;
      data::collectValues(st, v);
      reportVariable(st, v, st.data.store.pairCount(),
                     [&](const core::ValueLabelTable& labels) { writeFrequencyReport(st, v, labels); });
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
    const core::VariableInfo& info = st.data.dict.variables[size_t(c.variable)];
    reportVariable(st, c.variable, c.valid, [&](const core::ValueLabelTable& labels) {
      if (!c.table.tooMany) {
        writeFrequencies(st, computeFrequencies(c, info, st.options), labels);
        return;
      }
      // Too many values for the table: the histogram, the statistics and the
      // percentiles need every value.
      data::collectValues(st, c.variable);
      if (st.abortFlag) report::writeReportLine(st, "\r\n\r\n*** User interrupted ***");
      else writeFrequencyReport(st, c.variable, labels);
    });
    data::releaseProcedureMemory(st);
    report::reportEnd(st);
  }
  data::releaseToMark(st, mark);
}

}  // namespace procedures
