#include "procedures/frequencies.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/analysis_checks.h"
#include "data/value_labels.h"
#include "data/value_store.h"
#include "numeric/real48.h"
#include "numeric/sorting.h"
#include "procedures/category_value.h"
#include "procedures/chart_scale.h"
#include "procedures/histogram.h"
#include "procedures/univariate_stats.h"
#include "report/number_format.h"
#include "report/report_writer.h"
#include "report/text_ops.h"

namespace procedures {

namespace {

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

std::string percent(const core::ProgramState& st, double part, double whole) {
  return report::formatNumber(st, part / whole * 100, 9, 1);
}

void runOneVariable(core::ProgramState& st, int v) {
  auto& d = st.data;
  const core::VariableInfo& info = d.dict.variables[size_t(v)];
  data::collectValues(st, v);
  const core::ValueStore& store = d.store;
  const std::string label = v <= core::maxVariables ? d.dict.labels[size_t(v)] : std::string();
  report::writeReportLine(st, "FREQUENCIES: " + info.name + "  " + label);
  const int32_t n = store.pairCount();
  if (n == 0) {
    report::writeReportLine(st, "\r\n*** Variable is missing for every case ***");
    return;
  }
  const core::ValueLabelTable labels = data::loadValueLabels(st, v);
  if (st.abortFlag) {
    report::writeReportLine(st, "\r\n\r\n*** User interrrupted ***");
    return;
  }
  writeFrequencyReport(st, v, labels);
}

}  // namespace

FrequencyTable countFrequencies(const core::ValueStore& store) {
  FrequencyTable t;
  t.entries.reserve(maxFrequencyValues);
  size_t last = 0;  // runs of one value are common: try the entry met last first
  for (const core::ValueEntry& e : store.entries) {
    const double x = e.first;
    size_t i = last;
    if (i >= t.entries.size() || t.entries[i].value != x) {
      for (i = 0; i < t.entries.size() && t.entries[i].value != x; ++i) {
      }
    }
    if (i == t.entries.size()) {
      if (t.entries.size() == maxFrequencyValues) {
        t.tooMany = true;
        continue;
      }
      t.entries.push_back({x, 0});
    }
    t.entries[i].count += 1;
    last = i;
  }
  return t;
}

FrequencyTable sortFrequencies(const FrequencyTable& table, bool byFrequency, bool numericValues) {
  numeric::RecordTable records;
  records.records.reserve(table.entries.size());
  for (const FrequencyEntry& e : table.entries) records.records.push_back({e.value, e.count});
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

void writeFrequencyTable(core::ProgramState& st, int v, const FrequencyTable& table,
                         const core::ValueLabelTable& labels, int32_t n, int32_t sysMissing,
                         int32_t userMissing, int decimals) {
  const double total = double(n) + sysMissing + userMissing;
  report::writeReportLine(st, "\r\n" + report::blanks(57) + "Valid" + report::blanks(5) + "Cum");
  report::writeReportLine(st, report::blanks(29) + "Value  Frequency  Percent  Percent  Percent");
  report::writeReportLine(st, "");
  double cumulative = 0;
  for (const FrequencyEntry& e : table.entries) {
    cumulative = numeric::roundReal48(cumulative + e.count / n * 100);
    report::writeReport(st, report::padRight(data::valueLabelOf(labels, e.value), 25) +
                                report::padLeft(formatCategoryValue(st, v, e.value, 8, decimals), 9));
    report::writeReportLine(st, report::formatNumber(st, e.count, 10, 0) + percent(st, e.count, total) +
                                    percent(st, e.count, n) +
                                    report::formatNumber(st, cumulative, 9, 1));
  }
  const double missingValue = st.data.dict.variables[size_t(v)].missingValue;
  if (userMissing > 0)
    report::writeReportLine(st, formatCategoryValue(st, v, missingValue, 34, decimals) +
                                    report::intToText(userMissing, 10) +
                                    percent(st, userMissing, total) + report::blanks(3) + "MISSING");
  if (sysMissing > 0)
    report::writeReportLine(st, report::blanks(31) + ".  " + report::intToText(sysMissing, 10) +
                                    percent(st, sysMissing, total) + report::blanks(3) + "MISSING");
  report::writeReportLine(st, report::blanks(37) + "--------  -------  -------");
  report::writeReportLine(st, report::blanks(29) + "TOTAL" + report::intToText(int32_t(total), 10) +
                                  report::blanks(4) + "100.0" + report::blanks(4) + "100.0");
}

void writeBarChart(core::ProgramState& st, int v, const FrequencyTable& table,
                   const core::ValueLabelTable& labels, int decimals) {
  double largest = 0;
  for (const FrequencyEntry& e : table.entries) largest = std::max(largest, e.count);
  const int32_t unit = chartUnit(int64_t(largest));
  const double scale = unit * 0.1;
  report::writeReportLine(st, "\r\n");
  for (const FrequencyEntry& e : table.entries) {
    const std::string label = data::valueLabelOf(labels, e.value);
    report::writeReport(st, label.empty() ? formatCategoryValue(st, v, e.value, 20, decimals)
                                          : report::padLeft(label, 20));
    report::writeReportLine(st, std::string(" ") + lowerBlock +
                                    report::replicate(lowerBlock, int(std::nearbyint(e.count / scale))) +
                                    " " + report::intToText(int32_t(e.count), 0));
  }
  report::writeReportLine(st, report::blanks(21) + "I");
  writeCountAxis(st, unit);
}

void writeFrequencyReport(core::ProgramState& st, int v, const core::ValueLabelTable& labels) {
  const core::VariableInfo& info = st.data.dict.variables[size_t(v)];
  const core::ValueStore& store = st.data.store;
  const int32_t n = store.pairCount();
  const auto& o = st.options;
  const int decimals = store.printDecimalsX;
  const FrequencyTable counted = countFrequencies(store);
  if (counted.tooMany) {
    report::writeReportLine(st, "\r\n\r\n*** Ordinex cannot calculate this statistics\r\n"
                                "    because there is to many values in one variable ***");
  } else {
    const FrequencyTable table =
        sortFrequencies(counted, o.freqSortBy != 0, core::isNumericType(info.type));
    data::writeSelectionHeader(st);
    if (o.freqTable)
      writeFrequencyTable(st, v, table, labels, n, store.sysMissingCount, store.userMissingCount,
                          decimals);
    if (o.freqBarChart) writeBarChart(st, v, table, labels, decimals);
  }
  if (core::isNumericType(info.type)) {
    if (o.freqHistogram)
      writeHistogram(st, computeHistogram(frequencyHistogram(o), store, o.outputWidth));
    numeric::SortState sort;
    if (o.freqDescriptives) writeStatisticsBlock(st, shapeStatistics(st, sort), statisticDecimals(store));
    if (o.freqPercentiles) {
      numeric::sortValueStore(st, sort, 1);
      writePercentileTable(st, store, o.freqPercentileCount);
    }
  }
  report::writeReportLine(st, "\r\nValid Cases" + report::intToText(n, 9) + report::blanks(6) +
                                  "Missing Cases" +
                                  report::intToText(store.sysMissingCount + store.userMissingCount, 6));
}

void runFrequencies(core::ProgramState& st) {
  for (int v : chosenVariables(st)) {
    if (st.abortFlag) continue;
    runOneVariable(st, v);
    data::releaseProcedureMemory(st);
    report::reportEnd(st);
  }
}

}  // namespace procedures
