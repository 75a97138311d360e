// The association matrix: one chosen coefficient of association between every
// variable of the X list (rows) and every variable of the Y list (columns),
// each cell computed on its own, with its case count and its significance as
// stars or as an exact probability. A cell is counted while its cases are read;
// Spearman's, and a concordance coefficient of a variable with more values
// than its table holds, collect the pairs first.
#pragma once
#include <cstdint>
#include <string>

#include "core/program_state.h"
#include "numeric/distributions.h"
#include "procedures/pair_coefficient.h"

namespace procedures {

// The coefficient's name in the title (codes 1..9).
const char* associationName(int code);

// Codes whose probability is printed and explained in the footer.
bool hasProbabilityFooter(int code);

struct AssociationCell {
  double value = core::blankValue;        // 6-byte
  double probability = core::blankValue;  // one-tailed, doubled when two-tailed; 6-byte
  int32_t cases = 0;
};

// One cell from the pair's collected store (code 8 ranks the store). A variable
// with itself is undefined when its coefficient is exactly 1.
AssociationCell computeAssociationCell(int code, const core::ValueStore& store, bool sameVariable,
                                       bool twoTailed, PairCoefficientWork& work);
// The same from the coefficient's value (not yet rounded), the concordance
// counts of codes 1..7 and the number of pairs.
AssociationCell associationCellOf(int code, double value, const numeric::ConcordanceCounts& counts,
                                  int32_t cases, bool sameVariable, bool twoTailed);

// Codes whose pairs go to disk beyond the budget sorted by x and y, to be
// counted there: the concordance coefficients (the correlations keep theirs
// as collected).
bool countsOnDisk(int code);

// The three pieces a cell adds to its row's lines: coefficient and stars, case
// count, probability (11 columns each).
struct AssociationPieces {
  std::string value, cases, probability;
};
AssociationPieces associationPieces(const core::ProgramState& st, bool exact,
                                    const AssociationCell& cell);

// Command 508: the whole matrix, in groups of as many columns as the output
// width holds, then the footer; Escape stops it after the cell under way.
void runAssociationMatrix(core::ProgramState& st);

}  // namespace procedures
