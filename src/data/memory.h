// Heap mark and release over the memory budget. Procedures and the data set
// charge what they allocate; a reserve is never handed out.
#pragma once
#include <cstddef>

#include "core/program_state.h"

namespace data {

// Free memory that is never handed out.
inline constexpr size_t memoryReserve = 2048;

// The current position of the heap (memory in use).
size_t takeHeapMark(core::ProgramState& st);
// Gives back everything taken above `mark`, the value store included when it
// was collected above it.
void releaseToMark(core::ProgramState& st, size_t mark);
// The memory that can still be taken: what is free beyond the reserve.
inline size_t memoryForUse(const core::ProgramState& st) {
  const size_t free = st.memory.freeBytes();
  return free > memoryReserve ? free - memoryReserve : 0;
}
// Takes `bytes` when they fit with the reserve still free; false (nothing
// taken) otherwise.
bool chargeMemory(core::ProgramState& st, size_t bytes);

}  // namespace data
