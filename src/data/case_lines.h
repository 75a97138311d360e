// The case lines of a text data file: converted to values and written, in
// case order, to the system file. A large file is cut at line ends into slabs
// that threads convert side by side while this thread reads and writes; what
// is written, counted and reported is the same as with one thread.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/program_state.h"
#include "data/system_file.h"
#include "data/text_split.h"

namespace data {

// What the case lines add up to. `decimals` comes in holding each column's
// starting decimals and leaves with the largest seen (at most 255).
struct CaseLineTotals {
  int width = 0;
  std::array<int, maxTextFields + 1> decimals{};
  int32_t cases = 0;
  int64_t illegal = 0;
  int64_t slabsOnThreads = 0;  // slabs the converting threads took
};

// Text of one slab, and the least text left after the header for which the
// translation runs on several threads: below it the threads' start, their
// slabs' first touches and their hand-overs cost more than they save
// (measured: a file of 1.2 MB opens as fast on two threads as on one, 2.1 and
// 4 MB a fifth to a quarter faster).
inline constexpr size_t caseSlabBytes = size_t(1) << 16;
inline constexpr size_t parallelTextBytes = size_t(2) << 20;

// Threads of the translation in all: ORDINEX_THREADS (1 to 16) when set, else
// the cores, at most 4. With 1 the lines are converted on the calling thread
// alone; with more, the calling thread reads and writes and the others convert.
int conversionThreads();

// Converts every remaining line of `src` (positioned after the header) into
// `out` on `threads` threads in all when at least `parallelFrom` bytes of text
// remain, adding up `totals`. False when the user gave up or the file could
// not be read; the error window has said why.
bool translateCaseLines(core::ProgramState& st, TextSource& src, SystemFileWriter& out,
                        CaseLineTotals& totals, int threads = conversionThreads(),
                        size_t parallelFrom = parallelTextBytes);

}  // namespace data
