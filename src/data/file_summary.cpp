#include "data/file_summary.h"

#include "report/report_writer.h"

namespace data {

void reportFileSummary(core::ProgramState& st) {
  const auto& d = st.data.dict;
  report::writeReportLine(st, "The " + st.openFileName + " file contains");
  report::writeReportLine(st, report::intToText(d.caseCount, 10) + " cases, each consisting of");
  report::writeReportLine(st, report::intToText(d.variableCount, 10) +
                                  " variables (including system variables)");
  report::reportEnd(st);
}

}  // namespace data
