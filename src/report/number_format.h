// Numbers as report text, and the automatic choice of decimals.
#pragma once
#include <cstdint>
#include <string>

#include "core/program_state.h"

namespace report {

// x in w columns (1..255) with d decimals, led by a blank; decimals are cut to
// fit, then the floating-point form is used; the system-missing value,
// blankValue, infinities and NaN give w blanks. A number too wide for its field comes out wider.
std::string formatNumber(const core::ProgramState& st, double x, int w, int d);
// The same with the leading-zero suppression given.
std::string formatNumber(double x, int w, int d, bool leadingZeroSuppression);
// formatNumber trimmed at both ends and padded on the right to w.
std::string formatNumberLeft(const core::ProgramState& st, double x, int w, int d);
// A signed integer right-aligned in width columns (wider when it needs more).
std::string intToText(int32_t n, int width);

// Power of ten of x's magnitude: 100 -> 2, 101 -> 3, 1 -> 0, 0.5 -> -1, 0 -> 1.
int decimalExponent(double x);
// exp(b ln |a|); 0 when a is 0.
double power(double a, double b);
// Fewest decimals (0..255) that show start and step without loss.
int autoDecimals(double start, double step);
int decimalsFor(double start, double step, int minimum);

// A case value of the variable right-aligned in width: numbers through
// formatNumber, strings as the first min(width, 8) characters of the slot.
std::string formatCaseValue(const core::ProgramState& st, double value,
                            const core::VariableInfo& variable, int width, int decimals);

}  // namespace report
