// A procedure's batches of pairs added on a thread of their own while the
// cases are still being read: the reading and the adding, each about half of
// a pair's time, go side by side on two cores.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "core/program_state.h"
#include "data/pair_stream.h"

namespace data {

// Pairs a slot of the relay's ring holds, and the slots of the ring: the
// reading runs at most this far ahead of the adding.
inline constexpr size_t relaySlotPairs = 4096;
inline constexpr uint32_t relaySlots = 8;

// The least cases for which a pair's batches go to a thread of their own:
// below it starting the thread costs about what it saves.
inline constexpr int32_t relayFromCases = 1 << 16;

// Hands the batches given to `add` to `visit` on a thread of its own, in the
// order given and in batches of up to relaySlotPairs pairs: a visit that sums
// sees the same pairs in the same order as when called directly. The visit
// must touch nothing but its own sums. `finish` (or the destructor) hands the
// last pairs, waits for the thread and passes on what the visit threw.
class PairRelay {
 public:
  explicit PairRelay(const PairBatchVisit& visit);
  ~PairRelay();
  PairRelay(const PairRelay&) = delete;
  PairRelay& operator=(const PairRelay&) = delete;

  void add(std::span<const PairValue> pairs);
  void finish();

 private:
  void publish();
  void run();

  const PairBatchVisit& visit_;
  std::vector<std::array<PairValue, relaySlotPairs>> ring_;
  std::array<size_t, relaySlots> sizes_{};
  // Slots filled and slots added; a slot is refilled once added.
  std::atomic<uint32_t> published_{0}, consumed_{0};
  uint32_t filling_ = 0;  // the slot being filled, counted as published_ is
  std::exception_ptr failure_;
  std::thread thread_;
};

// streamPairBatches with the batches added by a PairRelay when the data set
// has relayFromCases cases or more and more than one thread is allowed
// (conversionThreads); else on this thread, as streamPairBatches does.
PairTally streamPairBatchesBeside(core::ProgramState& st, int x, int y,
                                  const PairBatchVisit& visit);

// Runs the walk with the visit's batches added by a PairRelay when the data
// set has relayFromCases cases or more and more than one thread is allowed;
// else walk(visit). For a visit that touches nothing but its own sums.
void walkBeside(core::ProgramState& st, const PairWalk& walk, const PairBatchVisit& visit);

}  // namespace data
