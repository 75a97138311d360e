// What the correlation and association matrices print about significance: the
// stars after a coefficient and the footer that explains them.
#pragma once
#include <cstdint>
#include <string>

#include "procedures/tails.h"
#include "report/report_writer.h"

namespace procedures {

// The stars of a probability: "***", "** ", "*  " below 0.001, 0.01 and 0.05,
// else none (blankValue is no probability and has none either).
inline std::string significanceStars(double p) {
  if (p >= 0.05) return "";
  if (p < 0.001) return "***";
  if (p < 0.01) return "** ";
  return "*  ";
}

// The three places after a coefficient: its stars, or blanks (always blanks on
// the diagonal).
inline std::string starCode(double p, bool diagonal = false) {
  const std::string stars = diagonal ? "" : significanceStars(p);
  return stars.empty() ? report::codedBlanks(3) : stars;
}

// The footer line under a matrix: the key to its three lines with exact
// probabilities, else the key to its stars.
inline std::string probabilityFooter(bool exact, uint8_t twoTailed) {
  const std::string tails = tailsLabel(twoTailed);
  if (exact) return "(Coefficient / (Case) / Probability " + tails + ")";
  return "Probability " + tails + " :" + report::codedBlanks(3) + "* - .05" +
         report::codedBlanks(3) + "** - .01" + report::codedBlanks(3) + "***. -.001";
}

}  // namespace procedures
