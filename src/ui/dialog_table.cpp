/*
 * Holds the fixed rows that describe every option field and every dialog, and the two lookups over
 * them. Each field row starts from one builder per editor kind (integer, longInteger, toggle,
 * text, list, real, or gap for a number no dialog edits), and all of these fill the common members
 * through field(). OptionField's chained setters then refine the row, each returning a changed
 * copy. OPT ties a row to its OptionSet member by name, offset and size. optionField resolves a
 * field number for one simulation item, and optionDialog finds a dialog by its first field number.
 */
#include "ui/dialog_table.h"

#include <algorithm>
#include <vector>

#include "core/option_set.h"

namespace ui {

namespace {

using core::OptionSet;
using E = FieldEditor;

// Bound for real fields that take any finite value, such as the histogram minimum and increment;
// it sits just under the largest double.
constexpr double huge = 1.7e308;
// Simulation items: 1 Univariate, 2 Bivariate, 3 Random.
constexpr uint8_t univariate = 1 << 1, bivariate = 1 << 2, random = 1 << 3,
                  pairs = bivariate | random;

// The OptionSet member a field edits.
struct Member {
  // Name, offset and size are copied unchanged into OptionField::option, offset and size. The
  // defaults (empty name, offset -1, size 0) are what `outside` carries.
  const char* name = "";
  std::ptrdiff_t offset = -1;
  // Bytes of the member, so a text member's capacity() is size - 1.
  int size = 0;
};
// Stringizes the member name and takes offsetof and sizeof of that same member, so the three
// values cannot disagree; the macro is undefined after the tables.
#define OPT(m) Member{#m, std::ptrdiff_t(offsetof(OptionSet, m)), int(sizeof(OptionSet::m))}
// Used by the keyboard file name (19) and the Selection switch (20), whose livingIn home says
// where their value goes instead.
const Member outside{};

// Common part of every builder. The number is narrowed to uint8_t, which holds every number in the
// table (1..102); editor-specific members keep their defaults for the caller to fill.
OptionField field(int n, const char* label, E editor, int col, int row, Member m) {
  OptionField f;
  f.number = uint8_t(n);
  f.label = label;
  f.editor = editor;
  f.column = col;
  f.row = row;
  f.option = m.name;
  f.offset = m.offset;
  f.size = m.size;
  return f;
}

// Integer fields without a stated range take -9999..9999.
OptionField integer(int n, const char* label, int col, int row, Member m, double lo = -9999,
                    double hi = 9999) {
  // Example: Width (1) passes 60 and 255, while the Mann-Whitney group values (30, 31) keep
  // -9999..9999.
  OptionField f = field(n, label, E::Integer, col, row, m);
  f.minimum = lo;
  f.maximum = hi;
  return f;
}

// Built as an integer to get its range, then switched to the LongInteger editor, which shows 0 as
// blank. Unlike integer(), the range comes before the position.
OptionField longInteger(int n, const char* label, double lo, double hi, int col, int row,
                        Member m) {
  OptionField f = integer(n, label, col, row, m, lo, hi);
  f.editor = E::LongInteger;
  return f;
}

// The kind picks the pair of words the toggle shows through choiceWord, e.g. 1 for No/Yes and 7
// for 1-tailed/2-tailed.
OptionField toggle(int n, const char* label, int kind, int col, int row, Member m) {
  OptionField f = field(n, label, E::Toggle, col, row, m);
  f.kind = kind;
  return f;
}

// Width is the number of cells edited on screen; the member's own room is recorded separately
// through size.
OptionField text(int n, const char* label, int width, int col, int row, Member m) {
  OptionField f = field(n, label, E::Text, col, row, m);
  f.width = width;
  return f;
}

// The entry range is stored in kind and last. The simulation estimator therefore offers entries
// 1..20 for the pair items and 21..27 for the univariate one.
OptionField list(int n, const char* label, int first, int last, int col, int row, Member m) {
  OptionField f = field(n, label, E::List, col, row, m);
  f.kind = first;
  f.last = last;
  return f;
}

// Both bounds are inclusive: the simulation confidence value takes 0..100 and alpha takes 0..1.
OptionField real(int n, const char* label, int decimals, double lo, double hi, int col,
                 int row, Member m) {
  OptionField f = field(n, label, E::Real, col, row, m);
  f.decimals = decimals;
  f.minimum = lo;
  f.maximum = hi;
  return f;
}

// A number no dialog edits; F1 still has a topic for it.
OptionField gap(int n, int topic) {
  // Only number and topic are set, so the editor stays None and the offset stays -1; no value is
  // read or written for this number.
  OptionField f;
  f.number = uint8_t(n);
  f.topic = topic;
  return f;
}

using C = FieldChars;
using K = FieldCheck;

// clang-format off
const std::vector<OptionField> fields = {
  // I/O options
  integer(1, "Width : ", 22, 6, OPT(outputWidth), 60, 255).help(42),
  toggle(2, "On disk : ", 1, 22, 7, OPT(outputToDisk)).help(42),
  text(3, "File name : ", 35, 22, 8, OPT(reportFileName)).accepting(C::HostPath).checkedBy(K::CreatableFile).help(42),
  toggle(4, "On printer : ", 1, 22, 10, OPT(outputToPrinter)).help(42),
  list(5, "Device : ", 31, 33, 49, 10, OPT(printerDevice)).checkedBy(K::PresentPrinter).help(42),
  toggle(6, "FormFeed : ", 1, 22, 11, OPT(printerFormFeed)).help(42),
  toggle(7, "Ext. Ascii : ", 1, 49, 11, OPT(extendedAscii)).help(43),
  toggle(8, "Linefeed : ", 1, 22, 12, OPT(printerLineFeed)).help(43),
  text(9, "Initialise : ", 35, 22, 13, OPT(printerInit)).help(43),
  text(10, "Data disk : ", 35, 22, 15, OPT(dataDirectory)).accepting(C::HostPath).checkedBy(K::ExistingDirectory).help(43),
  toggle(11, "Beep on error: ", 1, 24, 16, OPT(beepOnError)).help(43),
  gap(12, 43),
  // Crosstab
  toggle(13, " Type of table : ", 11, 44, 7, OPT(crosstabTableType)).help(50),
  toggle(14, "Sort table by : ", 5, 44, 8, OPT(crosstabSortBy)).help(50),
  toggle(15, "Table content : ", 1, 44, 9, OPT(crosstabContents)).help(51),
  text(16, "", 10, 54, 9, OPT(crosstabContentList)).help(51),
  toggle(17, "Statistics : ", 1, 44, 10, OPT(crosstabStatistics)).help(52),
  text(18, "", 10, 54, 10, OPT(crosstabStatisticList)).help(52),
  // Keyboard data file name
  text(19, "File name : ", 33, 21, 7, outside).accepting(C::KeyboardName).livingIn(FieldHome::KeyboardFileName).help(44),
  // Selection
  toggle(20, "Selection : ", 1, 29, 6, outside).livingIn(FieldHome::SelectionSwitch).help(46),
  text(21, "Condition 1 : ", 8, 31, 8, OPT(cond1VarName)).checkedBy(K::Selection).help(46),
  text(22, "", 3, 41, 8, OPT(cond1Operator)).accepting(C::Operator).help(46),
  text(23, "", 8, 47, 8, OPT(cond1Value)).checkedBy(K::Selection).help(46),
  toggle(24, "", 4, 21, 9, OPT(condJoin)).help(46),
  text(25, "Condition 2 : ", 8, 31, 10, OPT(cond2VarName)).checkedBy(K::Selection).help(46),
  text(26, "", 3, 41, 10, OPT(cond2Operator)).accepting(C::Operator).help(46),
  text(27, "", 8, 47, 10, OPT(cond2Value)).checkedBy(K::Selection).help(46),
  gap(28, 47),
  // Wilcoxon and Mann-Whitney (the Wilcoxon direction leads to the test's own topic)
  toggle(29, "Direction : ", 7, 55, 6, OPT(wilcoxonTwoTailed)).help(31),
  integer(30, "Values of X : ", 44, 5, OPT(mwGroup1)).help(57),
  integer(31, "", 57, 5, OPT(mwGroup2)).help(57),
  toggle(32, "Direction : ", 7, 44, 6, OPT(mwTwoTailed)).help(57),
  gap(33, 43),
  // Frequencies
  toggle(34, "Table : ", 1, 43, 6, OPT(freqTable)).help(48),
  toggle(35, "Sort by : ", 5, 66, 6, OPT(freqSortBy)).help(48),
  toggle(36, "Bar chart : ", 1, 43, 7, OPT(freqBarChart)).help(48),
  toggle(37, "Histogram : ", 1, 43, 8, OPT(freqHistogram)).help(48),
  toggle(38, "Orientation : ", 12, 66, 8, OPT(freqVertical)).help(48),
  integer(39, "Number : ", 66, 9, OPT(freqIntervals), 2, 100).help(48),
  real(40, "Minimum : ", 3, -huge, huge, 66, 10, OPT(freqHistMinimum)).help(48),
  real(41, "Increment : ", 3, -huge, huge, 66, 11, OPT(freqHistIncrement)).checkedBy(K::NotZero).help(48),
  toggle(42, "Normal : ", 1, 66, 12, OPT(freqNormal)).help(48),
  toggle(43, "Descriptives : ", 1, 43, 13, OPT(freqDescriptives)).help(49),
  toggle(44, "Percentiles : ", 1, 43, 14, OPT(freqPercentiles)).help(49),
  integer(45, "Number : ", 66, 14, OPT(freqPercentileCount), 2, 100).help(49),
  // Median test
  toggle(46, "Type : ", 10, 44, 11, OPT(medianExtended)).help(61),
  integer(47, "Values of X : ", 44, 12, OPT(medianGroup1)).help(61),
  integer(48, "", 57, 12, OPT(medianGroup2)).help(61),
  // Sign test (its own test's topic)
  toggle(49, "Direction : ", 7, 56, 7, OPT(signTwoTailed)).help(32),
  // Npar matrix
  list(50, "Estimator : ", 1, 9, 39, 12, OPT(nparMatrixEstimator)).help(62),
  toggle(51, "Exact probabilities : ", 1, 39, 13, OPT(nparMatrixExactProb)).help(62),
  toggle(52, "Direction : ", 7, 39, 14, OPT(twoTailed)).help(63),
  toggle(53, "Missing values : ", 6, 39, 15, OPT(missingPairwise)).help(63),
  gap(54, 43),
  // T-test: the group fields edit only for independent samples
  toggle(55, "Design : ", 9, 54, 6, OPT(ttestIndependent)).help(54),
  integer(56, "Values of X : ", 54, 7, OPT(ttestGroup1)).editedWhen(offsetof(OptionSet, ttestIndependent)).help(54),
  integer(57, "", 67, 7, OPT(ttestGroup2)).editedWhen(offsetof(OptionSet, ttestIndependent)).help(54),
  toggle(58, "Direction : ", 7, 54, 8, OPT(twoTailed)).help(54),
  gap(59, 43),
  // Correlation
  toggle(60, "  Exact probabilities : ", 1, 62, 7, OPT(corrExactProb)).help(55),
  toggle(61, "Direction : ", 7, 62, 8, OPT(twoTailed)).help(55),
  toggle(62, "Missing values : ", 6, 62, 9, OPT(missingPairwise)).help(56),
  toggle(63, "Cross-product/Covariance : ", 1, 66, 10, OPT(corrCrossProducts)).help(56),
  gap(64, 43),
  // Oneway
  integer(65, "  Range of X : ", 55, 5, OPT(onewayRangeLow)).help(53),
  integer(66, "", 68, 5, OPT(onewayRangeHigh)).help(53),
  toggle(67, "Descriptives : ", 1, 55, 6, OPT(onewayDescriptives)).help(53),
  integer(68, "Confidence interval : ", 62, 7, OPT(onewayConfidenceLevel), 1, 99).help(53),
  // Simulations: rows count from the menu item
  longInteger(70, "Sample size : ", 10, 20000, 36, 4, OPT(simSampleSize)).plusItem().help(64),
  integer(71, "Number of sampling : ", 36, 5, OPT(simSamplings), 100, 20000).plusItem().help(64),
  longInteger(72, "Seed : ", -2147483647.0, 2147483647.0, 57, 5, OPT(simSeed)).labelAt(51).plusItem().help(64),
  list(73, "Estimator : ", 21, 27, 36, 6, OPT(simUnivariateEstimator)).forItems(univariate).plusItem().help(65),
  list(73, "Estimator : ", 1, 20, 36, 6, OPT(simEstimator)).forItems(pairs).followedByDialog().plusItem().help(65),
  toggle(74, "Descriptive : ", 1, 36, 8, OPT(simDescriptive)).plusItem().help(65),
  toggle(75, "Confidence Interval : ", 1, 36, 9, OPT(simConfidence)).plusItem().help(65),
  real(76, "Value :", 2, 0, 100, 57, 9, OPT(simConfidenceLevel)).labelAt(49).shownIn(4).plusItem().help(65),
  toggle(77, "Percentiles : ", 1, 36, 10, OPT(simPercentiles)).plusItem().help(66),
  integer(78, "Number : ", 57, 10, OPT(simPercentileCount), 2, 100).plusItem().help(66),
  toggle(79, "Histogram : ", 1, 36, 11, OPT(simHistogram)).plusItem().help(66),
  toggle(80, "Orientation : ", 12, 57, 11, OPT(simVertical)).plusItem().help(66),
  integer(81, "Number : ", 57, 12, OPT(simIntervals), 2, 100).plusItem().help(66),
  real(82, "Minimum : ", 3, -huge, huge, 57, 13, OPT(simHistMinimum)).plusItem().help(66),
  real(83, "Increment : ", 3, -huge, huge, 57, 14, OPT(simHistIncrement)).checkedBy(K::NotZero).plusItem().help(66),
  toggle(84, "Normal : ", 1, 57, 15, OPT(simNormal)).plusItem().help(66),
  toggle(85, "Power estimate : ", 1, 36, 16, OPT(simRejectionRate)).forItems(bivariate).plusItem().help(67),
  toggle(85, "Type I error rate : ", 1, 36, 16, OPT(simRejectionRate)).forItems(random).plusItem().help(67),
  real(86, "Alpha : ", 4, 0, 1, 57, 16, OPT(simAlpha)).shownIn(4).forItems(pairs).plusItem().help(67),
  // Moses
  integer(88, "Values of X : ", 44, 9, OPT(mosesGroup1)).help(60),
  integer(89, "", 57, 9, OPT(mosesGroup2)).help(60),
  longInteger(90, "Outliers to remove : ", 1, 10000, 52, 10, OPT(mosesOutliers)).help(60),
  // Regression (the confidence level leads to the topic that explains it)
  toggle(91, "     Direction : ", 7, 56, 8, OPT(regrTwoTailed)).help(69),
  toggle(92, "Plot X and Y   : ", 1, 56, 9, OPT(regrPlotXY)).help(68),
  toggle(93, "Plot residuals : ", 1, 56, 10, OPT(regrPlotResiduals)).help(69),
  integer(94, "Conf. interval : ", 56, 11, OPT(regrConfidenceLevel), 1, 99).help(69),
  // Kolmogorov-Smirnov
  integer(95, "Values of X : ", 44, 8, OPT(ksGroup1)).help(59),
  integer(96, "", 57, 8, OPT(ksGroup2)).help(59),
  gap(100, 19),
  // Kruskal-Wallis
  integer(101, "Range of X : ", 44, 10, OPT(kwRangeLow)).help(58),
  integer(102, "", 57, 10, OPT(kwRangeHigh)).help(58),
};

// Each dialog covers the field numbers first..last of the table above, and a range may end on a
// gap number, as mann_whitney does at 33. The sim range holds two rows each for 73 and 85, one per
// simulation item. Only selection and sim draw a divider, both at row 7; sim's dividerPlusItem
// moves its divider down by the item, as the rows of its fields are moved.
const OptionDialog dialogs[] = {
  // name              first last left right  divider
  {"io_options",         1,  11,   7,  57},
  {"crosstab",          13,  18,  26,  65},
  {"keyboard_file",     19,  19,   7,  54},
  {"selection",         20,  27,  14,  57,  Divider::Joined, 7},
  {"wilcoxon",          29,  29,  41,  66},
  {"mann_whitney",      30,  33,  27,  66},
  {"frequencies",       34,  45,  26,  78},
  {"median",            46,  48,  28,  66},
  {"sign",              49,  49,  42,  66},
  {"npar_matrix",       50,  53,  15,  66},
  {"ttest",             55,  58,  37,  77},
  {"correlation",       60,  63,  37,  77},
  {"oneway",            65,  68,  37,  76},
  {"sim",               70,  86,  12,  68,  Divider::Inner, 7, true},
  {"moses",             88,  90,  29,  66},
  {"regression",        91,  94,  37,  65},
  {"kolmogorov",        95,  96,  29,  66},
  {"kruskal",          101, 102,  29,  66},
};
// clang-format on

#undef OPT

}  // namespace

// Both tables are namespace-scope constants that live for the whole run, so the returned spans
// stay valid.
std::span<const OptionField> fieldTable() { return fields; }

std::span<const OptionDialog> dialogTable() { return dialogs; }

// Takes the first row whose number matches and that serves the item, so the item-specific rows of
// 73 and 85 resolve by item: for item 1, 73 is the univariate list 21..27, and for items 2 and 3
// it is the pair list 1..20. The row is copied before rowPlusItem shifts it; e.g. Descriptive (74)
// at row 8 lands on row 10 for item 2. Item 0 matches only rows with no item mask, because no mask
// sets bit 0.
OptionField optionField(int number, int item) {
  for (const OptionField& f : fields) {
    if (f.number != number || !f.serves(item)) continue;
    OptionField out = f;
    if (out.rowPlusItem) out.row += item;
    return out;
  }
  // A number with no row, or no row for this item (e.g. 69, or 85 for item 1), gives a default
  // field: editor None, number 0, offset -1, help topic 42.
  return {};
}

// Linear search on the first field only; a number inside a dialog's range that is not its first
// gives null.
const OptionDialog* optionDialog(int first) {
  for (const OptionDialog& d : dialogs)
    if (d.first == first) return &d;
  return nullptr;
}

}  // namespace ui
