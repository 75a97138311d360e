#include "procedures/chart_scale.h"

#include <cmath>

#include "report/number_format.h"
#include "report/report_writer.h"

namespace procedures {

double chooseNiceWidth(double lo, double hi, int k, double& start) {
  const bool chooseStart = start == core::systemMissing;
  const double raw = (hi - lo) / k;
  // Every candidate is at least raw wide, so a given start from which k - 1 such
  // intervals already pass hi can never fit: skip the search, which would
  // otherwise step through ever finer widths for nothing.
  const bool hopeless = !chooseStart && start + (k - 1) * raw > hi;
  if (!hopeless && raw > 0) {
    const int e = report::decimalExponent(raw);
    for (int n = e; n >= -9; --n) {
      for (double m : {5.0, 2.0, 1.0}) {
        const double w = m * std::pow(10.0, n);
        double width = w;
        while (width < raw) width += w;
        double s = start;
        if (chooseStart) {
          s = width * std::trunc(lo / width);
          if (lo < 0 && s != lo) s -= width;
        }
        while ((hi - s) / k > width) width += w;
        if (s + (k - 1) * width <= hi && hi < s + k * width) {
          if (chooseStart) start = s;
          return width;
        }
      }
    }
  }
  if (chooseStart) start = lo;
  return (hi - lo) / 9;
}

int32_t chartUnit(int64_t m) {
  int64_t u = (m - 1) / 5 + 1;
  if (u > 8 && u % 10 != 0) u = (u / 10 + 1) * 10;
  return int32_t(u);
}

void writeCountAxis(core::ProgramState& st, int32_t unit) {
  report::writeReportLine(
      st, report::codedBlanks(21) + "I.........I.........I.........I.........I.........I");
  report::writeReport(st, report::codedBlanks(21) + "0");
  for (int t = 1; t <= 5; ++t) report::writeReport(st, report::intToText(t * unit, 10));
  report::writeReportLine(st, "");
}

}  // namespace procedures
