/*
 * Writes the report that follows opening a data set. reportSourceOpened reads every case once
 * through fillCaseBlock and sums each block's recoded count. It then cuts the case count when the
 * source ends short, rewinds, and ends with reportFileSummary.
 */
#include "data/file_summary.h"

#include "data/case_block.h"
#include "report/report_writer.h"
#include "report/text_ops.h"

namespace data {

void reportFileSummary(core::ProgramState& st) {
  const auto& d = st.data.dict;
  report::writeReportLine(st, "The " + st.openFileName + " file contains");
  report::writeReportLine(st, report::intToText(d.caseCount, 10) +
                                  (d.caseCount == 1 ? " case" : " cases") + ", each consisting of");
  report::writeReportLine(st, report::intToText(d.variableCount, 10) +
                                  (d.variableCount == 1 ? " variable" : " variables") +
                                  " (including system variables)");
  report::reportEnd(st);
}

void reportRecodedValues(core::ProgramState& st, int64_t count) {
  if (count > 0)
    report::writeReportLine(st, "   " + report::padLeft(std::to_string(count), 3) +
                                    " illegal values (recode as missing)");
}

void reportSourceOpened(core::ProgramState& st, const std::string& kind,
                        const std::string& note) {
  auto& d = st.data;
  auto& b = d.block;
  report::writeReportLine(st, kind);
  if (!note.empty()) report::writeReportLine(st, note);
  int64_t recoded = 0;
  rewindCases(st);
  // Stops at the stated count, at an early end, on abort, or when a block advances nothing;
  // without that last check the loop would never end.
  while (b.casesRead < d.dict.caseCount && !b.sourceEnded && !st.abortFlag) {
    const int32_t before = b.casesRead;
    fillCaseBlock(st);
    recoded += b.recoded;
    // Reset after each block so that each value is counted only once.
    b.recoded = 0;
    if (b.casesRead == before) break;
  }
  reportRecodedValues(st, recoded);
  if (b.sourceEnded) {
    report::writeReportLine(st, "   The file ends early: " + std::to_string(b.casesRead) +
                                    " of " + std::to_string(d.dict.caseCount) +
                                    " cases read");
    // Later passes then stop at the cases actually present.
    d.dict.caseCount = b.casesRead;
  }
  // Rewound so that the first analysis starts again from case 1.
  rewindCases(st);
  reportFileSummary(st);
}

}  // namespace data
