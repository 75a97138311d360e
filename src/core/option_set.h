// The persistent option record: exactly 348 bytes, read and written as raw bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace core {

// A length byte followed by N character bytes; bytes beyond the length are kept
// as they are so that a save writes back what a load read.
template <int N>
struct PText {
  // Count of characters in use. A loaded record may hold a value above N, so readers go through
  // str(), which clamps it.
  uint8_t len;
  char data[N];

  // Never reads past the array: a len of 50 in a PText<42> gives the 42 stored bytes.
  std::string str() const { return std::string(data, len > N ? N : len); }
  // Truncates to N characters. Bytes after the new length keep their old contents: setting "ABC"
  // over "ABCDEF" leaves "DEF" in data[3..5], and str() does not show them.
  void set(const std::string& s) {
    size_t n = s.size() > size_t(N) ? size_t(N) : s.size();
    std::memcpy(data, s.data(), n);
    len = uint8_t(n);
  }
  static constexpr int capacity = N;
} __attribute__((packed));

// Packed, so there is no padding: each field sits at the byte offset in its trailing comment, and
// a PText<N> takes N + 1 bytes. For example, reportFileName at 2 spans 43 bytes, so outputToDisk
// lands at 45. The int16 and double fields are therefore often at odd offsets, such as
// simHistMinimum at 301.
struct OptionSet {
  int16_t outputWidth;            // 0
  PText<42> reportFileName;       // 2
  uint8_t outputToDisk;           // 45
  uint8_t outputToPrinter;        // 46
  uint8_t extendedAscii;          // 47
  // Keeps printerInit at 49. No assertion names this byte, but the offsets of its neighbours pin
  // it.
  uint8_t reserved48;             // 48
  // 36 bytes (49..84), so dataDirectory starts at 85.
  PText<35> printerInit;          // 49
  PText<35> dataDirectory;        // 85
  PText<8> cond1VarName;          // 121
  PText<8> cond1Value;            // 130
  PText<8> cond2VarName;          // 139
  PText<8> cond2Value;            // 148
  // The two PText<3> fields take 4 bytes each (157..164), which puts cond1Variable at 165.
  PText<3> cond1Operator;         // 157
  PText<3> cond2Operator;         // 161
  // -1 means no condition 1. writeSelectionHeader then prints no selection.
  int16_t cond1Variable;          // 165
  int16_t cond1ValueVariable;     // 167
  // Condition 2 is shown only when this is above 0.
  int16_t cond2Variable;          // 169
  int16_t cond2ValueVariable;     // 171
  // 1 joins the conditions with OR; any other value joins them with AND.
  uint8_t condJoin;               // 173
  uint8_t crosstabContents;       // 174
  uint8_t crosstabStatistics;     // 175
  uint8_t simRejectionRate;       // 176
  uint8_t crosstabSortBy;         // 177
  // 22 bytes (178..199). crosstabStatisticList then takes 11 bytes (200..210).
  PText<21> crosstabContentList;  // 178
  PText<10> crosstabStatisticList;  // 200
  uint8_t nparMatrixEstimator;    // 211
  uint8_t freqSortBy;             // 212
  uint8_t printerFormFeed;        // 213
  uint8_t corrExactProb;          // 214
  uint8_t missingPairwise;        // 215
  uint8_t twoTailed;              // 216
  uint8_t simPercentiles;         // 217
  uint8_t meansAsOneway;          // 218
  // Keeps simSampleSize at 220.
  uint8_t reserved219;            // 219
  int16_t simSampleSize;          // 220
  int16_t simSamplings;           // 222
  // Fills 224 between simSamplings (222..223) and simEstimator at 225.
  uint8_t reserved224;            // 224
  uint8_t simEstimator;           // 225
  uint8_t wilcoxonTwoTailed;      // 226
  uint8_t freqTable;              // 227
  uint8_t simDescriptive;         // 228
  uint8_t ttestIndependent;       // 229
  int16_t ttestGroup1;            // 230
  int16_t ttestGroup2;            // 232
  int16_t onewayRangeLow;         // 234
  int16_t onewayRangeHigh;        // 236
  int16_t mwGroup1;               // 238
  int16_t mwGroup2;               // 240
  int16_t kwRangeLow;             // 242
  int16_t kwRangeHigh;            // 244
  int16_t medianGroup1;           // 246
  int16_t medianGroup2;           // 248
  uint8_t mwTwoTailed;            // 250
  uint8_t onewayDescriptives;     // 251
  uint8_t medianExtended;         // 252
  uint8_t signTwoTailed;          // 253
  uint8_t freqDescriptives;       // 254
  uint8_t nparMatrixExactProb;    // 255
  uint8_t freqPercentiles;        // 256
  int16_t freqPercentileCount;    // 257
  int16_t simPercentileCount;     // 259
  int16_t ksGroup1;               // 261
  int16_t ksGroup2;               // 263
  int16_t mosesGroup1;            // 265
  int16_t mosesGroup2;            // 267
  int16_t mosesOutliers;          // 269
  uint8_t corrCrossProducts;      // 271
  uint8_t freqBarChart;           // 272
  uint8_t crosstabTableType;      // 273
  uint8_t printerLineFeed;        // 274
  uint8_t freqHistogram;          // 275
  uint8_t freqVertical;           // 276
  uint8_t freqNormal;             // 277
  int16_t freqIntervals;          // 278
  double freqHistMinimum;         // 280
  double freqHistIncrement;       // 288
  uint8_t simHistogram;           // 296
  uint8_t simVertical;            // 297
  uint8_t simNormal;              // 298
  int16_t simIntervals;           // 299
  double simHistMinimum;          // 301
  double simHistIncrement;        // 309
  uint8_t simConfidence;          // 317
  double simConfidenceLevel;      // 318
  int32_t simSeed;                // 326
  double simAlpha;                // 330
  uint8_t printerDevice;          // 338
  uint8_t regrTwoTailed;          // 339
  uint8_t regrPlotXY;             // 340
  uint8_t regrPlotResiduals;      // 341
  uint8_t simUnivariateEstimator; // 342
  uint8_t beepOnError;            // 343
  int16_t regrConfidenceLevel;    // 344
  int16_t onewayConfidenceLevel;  // 346
} __attribute__((packed));

// Checks each listed field's offset at compile time. Adding, removing or resizing a field shifts
// every later offset and stops the build. This holds the layout to the bytes the record file is
// read and written as.
#define ORDINEX_AT(f, o) static_assert(offsetof(OptionSet, f) == o, #f)
ORDINEX_AT(outputWidth, 0);
ORDINEX_AT(reportFileName, 2);
ORDINEX_AT(outputToDisk, 45);
ORDINEX_AT(outputToPrinter, 46);
ORDINEX_AT(extendedAscii, 47);
ORDINEX_AT(printerInit, 49);
ORDINEX_AT(dataDirectory, 85);
ORDINEX_AT(cond1VarName, 121);
ORDINEX_AT(cond1Value, 130);
ORDINEX_AT(cond2VarName, 139);
ORDINEX_AT(cond2Value, 148);
ORDINEX_AT(cond1Operator, 157);
ORDINEX_AT(cond2Operator, 161);
ORDINEX_AT(cond1Variable, 165);
ORDINEX_AT(cond1ValueVariable, 167);
ORDINEX_AT(cond2Variable, 169);
ORDINEX_AT(cond2ValueVariable, 171);
ORDINEX_AT(condJoin, 173);
ORDINEX_AT(crosstabContents, 174);
ORDINEX_AT(crosstabStatistics, 175);
ORDINEX_AT(simRejectionRate, 176);
ORDINEX_AT(crosstabSortBy, 177);
ORDINEX_AT(crosstabContentList, 178);
ORDINEX_AT(crosstabStatisticList, 200);
ORDINEX_AT(nparMatrixEstimator, 211);
ORDINEX_AT(freqSortBy, 212);
ORDINEX_AT(printerFormFeed, 213);
ORDINEX_AT(corrExactProb, 214);
ORDINEX_AT(missingPairwise, 215);
ORDINEX_AT(twoTailed, 216);
ORDINEX_AT(simPercentiles, 217);
ORDINEX_AT(meansAsOneway, 218);
ORDINEX_AT(simSampleSize, 220);
ORDINEX_AT(simSamplings, 222);
ORDINEX_AT(simEstimator, 225);
ORDINEX_AT(wilcoxonTwoTailed, 226);
ORDINEX_AT(freqTable, 227);
ORDINEX_AT(simDescriptive, 228);
ORDINEX_AT(ttestIndependent, 229);
ORDINEX_AT(ttestGroup1, 230);
ORDINEX_AT(ttestGroup2, 232);
ORDINEX_AT(onewayRangeLow, 234);
ORDINEX_AT(onewayRangeHigh, 236);
ORDINEX_AT(mwGroup1, 238);
ORDINEX_AT(mwGroup2, 240);
ORDINEX_AT(kwRangeLow, 242);
ORDINEX_AT(kwRangeHigh, 244);
ORDINEX_AT(medianGroup1, 246);
ORDINEX_AT(medianGroup2, 248);
ORDINEX_AT(mwTwoTailed, 250);
ORDINEX_AT(onewayDescriptives, 251);
ORDINEX_AT(medianExtended, 252);
ORDINEX_AT(signTwoTailed, 253);
ORDINEX_AT(freqDescriptives, 254);
ORDINEX_AT(nparMatrixExactProb, 255);
ORDINEX_AT(freqPercentiles, 256);
ORDINEX_AT(freqPercentileCount, 257);
ORDINEX_AT(simPercentileCount, 259);
ORDINEX_AT(ksGroup1, 261);
ORDINEX_AT(ksGroup2, 263);
ORDINEX_AT(mosesGroup1, 265);
ORDINEX_AT(mosesGroup2, 267);
ORDINEX_AT(mosesOutliers, 269);
ORDINEX_AT(corrCrossProducts, 271);
ORDINEX_AT(freqBarChart, 272);
ORDINEX_AT(crosstabTableType, 273);
ORDINEX_AT(printerLineFeed, 274);
ORDINEX_AT(freqHistogram, 275);
ORDINEX_AT(freqVertical, 276);
ORDINEX_AT(freqNormal, 277);
ORDINEX_AT(freqIntervals, 278);
ORDINEX_AT(freqHistMinimum, 280);
ORDINEX_AT(freqHistIncrement, 288);
ORDINEX_AT(simHistogram, 296);
ORDINEX_AT(simVertical, 297);
ORDINEX_AT(simNormal, 298);
ORDINEX_AT(simIntervals, 299);
ORDINEX_AT(simHistMinimum, 301);
ORDINEX_AT(simHistIncrement, 309);
ORDINEX_AT(simConfidence, 317);
ORDINEX_AT(simConfidenceLevel, 318);
ORDINEX_AT(simSeed, 326);
ORDINEX_AT(simAlpha, 330);
ORDINEX_AT(printerDevice, 338);
ORDINEX_AT(regrTwoTailed, 339);
ORDINEX_AT(regrPlotXY, 340);
ORDINEX_AT(regrPlotResiduals, 341);
ORDINEX_AT(simUnivariateEstimator, 342);
ORDINEX_AT(beepOnError, 343);
ORDINEX_AT(regrConfidenceLevel, 344);
ORDINEX_AT(onewayConfidenceLevel, 346);
#undef ORDINEX_AT
// Last field at 346 plus its 2 bytes gives 348.
static_assert(sizeof(OptionSet) == 348, "option record is 348 bytes");

}  // namespace core
