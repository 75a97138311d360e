/*
 * Formats a category label with the report's case-value formatter, using variable v's dictionary
 * entry.
 */
#include "procedures/category_value.h"

#include "report/number_format.h"

namespace procedures {

std::string formatCategoryValue(const core::ProgramState& st, int v, double value, int w, int d) {
  // v indexes the dictionary's variables unchecked, so it must name an existing variable.
  return report::formatCaseValue(st, value, st.data.dict.variables[size_t(v)], w, d);
}

}  // namespace procedures
