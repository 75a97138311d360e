/*
 * Counts pairs by the sign of x - y and turns the counts into the normal approximation of the sign
 * test. The store and the stream both feed the same computeSignTest; the stream counts batch by
 * batch into counts it shares with its report step.
 */
#include "procedures/sign_test.h"

#include <cmath>
#include <memory>

#include "numeric/distributions.h"
#include "procedures/rank_test_common.h"
#include "report/report_writer.h"

namespace procedures {

SignTestResults computeSignTest(const SignTestResults& counts, double tails) {
  SignTestResults r = counts;
  const double n = r.minusCount + r.plusCount;
  // When every pair is tied, z and p stay blank, and the stream's report checks for that.
  if (n == 0) return r;
  const double m = r.minusCount >= r.plusCount ? r.minusCount : r.plusCount;
  // The larger count m gets a continuity correction of 0.5: minus 8 and plus 2 give n = 10 and z =
  // 2.5 / 1.581 = 1.581.
  r.z = (m - 0.5 - 0.5 * n) / (0.5 * std::sqrt(n));
  // Equal counts make z negative, hence |z|.
  r.p = tails * numeric::normalUpperTail(std::fabs(r.z));
  return r;
}

SignTestResults computeSignTest(const core::ValueStore& store, double tails) {
  SignTestResults r;
  for (const core::ValueEntry& e : store.entries) addSignPair(r, e.first, e.second);
  return computeSignTest(r, tails);
}

void writeSignTest(core::ProgramState& st, const SignTestResults& r) {
  using namespace report;
  const std::string& x = pairXName(st);
  const std::string& y = pairYName(st);
  writeReportLine(st, "\r\n" + codedBlanks(15) + "Cases\r\n");
  writeReportLine(st, formatNumber(st, r.minusCount, 20, 0) + "  - Diffs (" + y + " Lt " + x + ")");
  writeReportLine(st, formatNumber(st, r.plusCount, 20, 0) + "  + Diffs (" + y + " Gt " + x + ")");
  writeReportLine(st, formatNumber(st, r.ties, 20, 0) + "  Ties");
  writeReportLine(st, codedBlanks(17) + "---");
  writeReportLine(st, intToText(int32_t(r.cases), 20) + "  Total");
  writeReportLine(st, "\r\n" + codedBlanks(10) + "Z =" + formatNumber(st, r.z, 8, 4) +
                          codedBlanks(8) + tailsLabel(st.options.signTwoTailed) +
                          " P =" + formatNumber(st, r.p, 8, 4));
}

data::PairAccumulation streamSignTest(core::ProgramState&) {
  // The counts are shared so the report lambda sees what the batch lambda counted.
  auto counts = std::make_shared<SignTestResults>();
  return {[counts](std::span<const data::PairValue> pairs) {
            data::addBatch(*counts, pairs, addSignPair);
          },
          [counts](core::ProgramState& st, const data::PairTally&, const data::PairWalk&) {
            const SignTestResults r =
                computeSignTest(*counts, tailsFactor(st.options.signTwoTailed));
            if (r.z == core::blankValue) {
              report::writeReportLine(st, "\r\n*** Unable to calculate this statistic ***");
              return;
            }
            writeSignTest(st, r);
          }};
}

}  // namespace procedures
