/*
 * Reads a variable's value labels from the label area of the data source when asked, and finds a
 * label by exact value. One seek and one read fill a buffer, which is split into entries of an
 * 8-byte value, a length byte and the label text.
 */
#include "data/value_labels.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace data {

core::ValueLabelTable loadValueLabels(core::ProgramState& st, int v) {
  core::ValueLabelTable table;
  const auto& var = st.data.dict.variables[v];
  if (var.labelsStart == 0 || !st.data.source) return table;
  // Positions count from 1 at labelBase; only entries starting before
  // labelsEnd - 1 belong to the variable.
  int64_t span = int64_t(var.labelsEnd) - 1 - var.labelsStart;
  if (span <= 0) return table;
  // Room for the span plus one more whole entry (9 header bytes and up to 255 label bytes), capped
  // at the read buffer size.
  std::vector<char> bytes(std::min<size_t>(size_t(span) + 9 + 255, core::readBufferSize));
  long offset = long(st.data.labelBase) + var.labelsStart - 1;
  if (std::fseek(st.data.source, offset, SEEK_SET) != 0) return table;
  size_t got = std::fread(bytes.data(), 1, bytes.size(), st.data.source);
  std::clearerr(st.data.source);
  size_t at = 0;
  while (int64_t(at) < span && table.size() < size_t(core::maxValueLabels) && at + 9 <= got) {
    double value;
    std::memcpy(&value, bytes.data() + at, 8);
    size_t length = static_cast<unsigned char>(bytes[at + 8]);
    // An entry that runs past the bytes actually read ends the table there.
    if (at + 9 + length > got) break;
    size_t kept = std::min<size_t>(length, core::maxLabelLength);
    table.push_back({value, std::string(bytes.data() + at + 9, kept)});
    at += 9 + length;
  }
  return table;
}

std::string valueLabelOf(const core::ValueLabelTable& table, double value) {
  for (const auto& e : table)
    if (e.value == value) return e.label;
  return "";
}

}  // namespace data
