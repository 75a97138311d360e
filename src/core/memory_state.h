// The memory budget procedures allocate against: "free memory" is the budget
// less what is in use, so running short is real and testable.
#pragma once
#include <cstddef>
#include <cstdlib>

namespace core {

struct MemoryState {
  size_t budget = defaultBudget();
  size_t used = 0;
  size_t mark = 0;         // heap mark taken when a collection starts
  size_t dataSetMark = 0;  // start of the open data set's region (labels)

  size_t freeBytes() const { return used >= budget ? 0 : budget - used; }

  static size_t defaultBudget() {
    // Megabytes, 1 to 1 048 576 (1 TB); anything else gives the default 256.
    const char* mb = std::getenv("ORDINEX_MEMORY_MB");
    long v = mb ? std::atol(mb) : 0;
    if (v <= 0 || v > 1048576) v = 256;
    return size_t(v) * 1024 * 1024;
  }
};

}  // namespace core
