#include "app/option_text.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include "core/constants.h"

namespace app {

namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool toInteger(const std::string& v, long lo, long hi, long& out) {
  if (v == "Yes" || v == "yes") { out = 1; return true; }
  if (v == "No" || v == "no") { out = 0; return true; }
  char* end = nullptr;
  long x = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end || x < lo || x > hi) return false;
  out = x;
  return true;
}

using Setter = std::function<bool(core::OptionSet&, const std::string&)>;

template <typename T>
Setter integerField(T core::OptionSet::*field, long lo, long hi) {
  return [=](core::OptionSet& o, const std::string& v) {
    long x;
    if (!toInteger(v, lo, hi, x)) return false;
    T t = T(x);
    std::memcpy(&(o.*field), &t, sizeof t);
    return true;
  };
}

template <int N>
Setter textField(core::PText<N> core::OptionSet::*field) {
  return [=](core::OptionSet& o, const std::string& v) {
    if (int(v.size()) > N) return false;
    (o.*field).set(v);
    return true;
  };
}

Setter realField(double core::OptionSet::*field) {
  return [=](core::OptionSet& o, const std::string& v) {
    double d;
    if (v == "blank") {
      d = core::systemMissing;
    } else {
      char* end = nullptr;
      d = std::strtod(v.c_str(), &end);
      if (v.empty() || *end) return false;
    }
    std::memcpy(&(o.*field), &d, sizeof d);
    return true;
  };
}

const std::map<std::string, Setter>& setters() {
  using O = core::OptionSet;
  static const std::map<std::string, Setter> m = {
#define INT(f, lo, hi) {#f, integerField(&O::f, lo, hi)}
#define TXT(f) {#f, textField(&O::f)}
#define REAL(f) {#f, realField(&O::f)}
      INT(outputWidth, 60, 255), TXT(reportFileName), INT(outputToDisk, 0, 1),
      INT(outputToPrinter, 0, 1), INT(extendedAscii, 0, 1), TXT(printerInit), TXT(dataDirectory),
      TXT(cond1VarName), TXT(cond1Value), TXT(cond2VarName), TXT(cond2Value),
      TXT(cond1Operator), TXT(cond2Operator), INT(cond1Variable, -1, 500),
      INT(cond1ValueVariable, -1, 500), INT(cond2Variable, -1, 500),
      INT(cond2ValueVariable, -1, 500), INT(condJoin, 0, 1), INT(crosstabContents, 0, 1),
      INT(crosstabStatistics, 0, 1), INT(simRejectionRate, 0, 1), INT(crosstabSortBy, 0, 1),
      TXT(crosstabContentList), TXT(crosstabStatisticList), INT(nparMatrixEstimator, 1, 9),
      INT(freqSortBy, 0, 1), INT(printerFormFeed, 0, 1), INT(corrExactProb, 0, 1),
      INT(missingPairwise, 0, 1), INT(twoTailed, 0, 1), INT(simPercentiles, 0, 1),
      INT(meansAsOneway, 0, 1), INT(simSampleSize, 0, 20000), INT(simSamplings, 100, 20000),
      INT(simEstimator, 1, 20), INT(wilcoxonTwoTailed, 0, 1), INT(freqTable, 0, 1),
      INT(simDescriptive, 0, 1), INT(ttestIndependent, 0, 1), INT(ttestGroup1, -9999, 9999),
      INT(ttestGroup2, -9999, 9999), INT(onewayRangeLow, -9999, 9999),
      INT(onewayRangeHigh, -9999, 9999), INT(mwGroup1, -9999, 9999), INT(mwGroup2, -9999, 9999),
      INT(kwRangeLow, -9999, 9999), INT(kwRangeHigh, -9999, 9999),
      INT(medianGroup1, -9999, 9999), INT(medianGroup2, -9999, 9999), INT(mwTwoTailed, 0, 1),
      INT(onewayDescriptives, 0, 1), INT(medianExtended, 0, 1), INT(signTwoTailed, 0, 1),
      INT(freqDescriptives, 0, 1), INT(nparMatrixExactProb, 0, 1), INT(freqPercentiles, 0, 1),
      INT(freqPercentileCount, 2, 100), INT(simPercentileCount, 2, 100),
      INT(ksGroup1, -9999, 9999), INT(ksGroup2, -9999, 9999), INT(mosesGroup1, -9999, 9999),
      INT(mosesGroup2, -9999, 9999), INT(mosesOutliers, 0, 10000), INT(corrCrossProducts, 0, 1),
      INT(freqBarChart, 0, 1), INT(crosstabTableType, 0, 1), INT(printerLineFeed, 0, 1),
      INT(freqHistogram, 0, 1), INT(freqVertical, 0, 1), INT(freqNormal, 0, 1),
      INT(freqIntervals, 2, 100), REAL(freqHistMinimum), REAL(freqHistIncrement),
      INT(simHistogram, 0, 1), INT(simVertical, 0, 1), INT(simNormal, 0, 1),
      INT(simIntervals, 2, 100), REAL(simHistMinimum), REAL(simHistIncrement),
      INT(simConfidence, 0, 1), REAL(simConfidenceLevel), INT(simSeed, -2147483647, 2147483647),
      REAL(simAlpha), INT(printerDevice, 31, 33), INT(regrTwoTailed, 0, 1),
      INT(regrPlotXY, 0, 1), INT(regrPlotResiduals, 0, 1), INT(simUnivariateEstimator, 21, 27),
      INT(beepOnError, 0, 1), INT(regrConfidenceLevel, 1, 99), INT(onewayConfidenceLevel, 1, 99),
#undef INT
#undef TXT
#undef REAL
  };
  return m;
}

}  // namespace

bool applyOptionLine(core::OptionSet& o, const std::string& raw, std::string& error) {
  std::string line = trim(raw);
  if (line.empty() || line[0] == '#') return true;
  size_t eq = line.find('=');
  if (eq == std::string::npos) {
    error = "expected \"field = value\": " + line;
    return false;
  }
  std::string name = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
  auto it = setters().find(name);
  if (it == setters().end()) {
    error = "unknown option field \"" + name + "\"";
    return false;
  }
  if (!it->second(o, value)) {
    error = "value \"" + value + "\" does not fit field \"" + name + "\"";
    return false;
  }
  return true;
}

}  // namespace app
