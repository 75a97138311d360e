// Gathering the valid values of a procedure run into the value store.
//
// The store's memory is charged to the budget a chunk of 200 entries at a time
// (the first chunk holds entries 1 to 199, entry 200 starts the next), and a
// chunk is only taken while the memory reserve stays free; when one cannot be
// taken the abort and out-of-memory flags are set and the collection ends
// with the values gathered so far. Pairs collected for a command that sorts
// (store.runColumn set) go on beyond the budget as sorted runs on disk
// instead (data/sorted_runs.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/program_state.h"

namespace data {

// A first touch of memory costs a page fault whether the page is 4 KB or 2 MB:
// the whole 2 MB pages within a large buffer are asked for as such.
void adviseLargePages(const void* start, size_t bytes);

inline constexpr int storeChunkEntries = 200;
inline constexpr size_t storeChunkBytes = 3216;

// The valid values of variable v over the selected cases (first value only).
void collectValues(core::ProgramState& st, int v);

// The valid (X, Y) pairs of the selected, complete cases for X-list position x
// and Y-list position y. Collects nothing when the pair is not acceptable
// (a non-numeric variable, or a memo when string variables are allowed).
void collectPairs(core::ProgramState& st, int x, int y);

// Puts d = x - y in place of x and |d| in place of y in every entry.
void replaceByDifferences(core::ValueStore& store);

// The case numbers (from 1, in the data set's order; the row in keyboard mode)
// of the pairs collectPairs gathers for the same x and y, in the same order.
std::vector<int32_t> pairCaseNumbers(core::ProgramState& st, int x, int y);

}  // namespace data
