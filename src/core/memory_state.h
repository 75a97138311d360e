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
    const char* mb = std::getenv("ORDINEX_MEMORY_MB");
    long v = mb ? std::atol(mb) : 0;
    return size_t(v > 0 ? v : 256) * 1024 * 1024;
  }
};

}  // namespace core
