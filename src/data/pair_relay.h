// A procedure's batches of pairs added on a thread of their own while the
// cases are still being read: the reading and the adding, each about half of
// a pair's time, go side by side on two cores.
#pragma once
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "core/program_state.h"
#include "data/pair_stream.h"

namespace data {

// Items a slot of a relay's ring holds, and the slots of the ring: the
// reading runs at most this far ahead of the adding.
inline constexpr size_t relaySlotItems = 4096;
inline constexpr uint32_t relaySlots = 8;

// The least cases for which a reading's adding goes to a thread of its own:
// below it starting the thread costs about what it saves.
inline constexpr int32_t relayFromCases = 1 << 16;

// Whether a reading of the open data set's cases adds on a second thread:
// relayFromCases cases or more, not typed in, and more than one thread allowed
// (conversionThreads).
bool relayWorthwhile(const core::ProgramState& st);

// Hands the items given to `add` to `visit` on a thread of its own, in the
// order given and in batches of up to relaySlotItems: a visit that sums sees
// the same items in the same order as when called directly. The visit must
// touch nothing but its own sums. `finish` (or the destructor) hands the last
// items, waits for the thread and passes on what the visit threw.
template <class T>
class BatchRelay {
 public:
  using Visit = std::function<void(std::span<const T>)>;

  explicit BatchRelay(const Visit& visit)
      : visit_(visit), ring_(relaySlots), thread_([this] { run(); }) {}
  ~BatchRelay() {
    try {
      finish();
    } catch (...) {
      // Passed on by finish when it is called; a destructor must not throw.
    }
  }
  BatchRelay(const BatchRelay&) = delete;
  BatchRelay& operator=(const BatchRelay&) = delete;

  void add(std::span<const T> items) {
    while (!items.empty()) {
      const uint32_t slot = filling_ % relaySlots;
      size_t& size = sizes_[slot];
      const size_t take = std::min(items.size(), relaySlotItems - size);
      std::copy_n(items.begin(), take, ring_[slot].begin() + std::ptrdiff_t(size));
      size += take;
      items = items.subspan(take);
      if (size == relaySlotItems) publish();
    }
  }

  // Hands at most relaySlotItems items as a batch of their own: the visit
  // sees them together, neither split nor joined to others (whole cases of
  // several values, say).
  void addWhole(std::span<const T> items) {
    if (sizes_[filling_ % relaySlots] > 0) publish();
    add(items);
    if (sizes_[filling_ % relaySlots] > 0) publish();
  }

  void finish() {
    if (!thread_.joinable()) return;
    if (sizes_[filling_ % relaySlots] > 0) ++filling_;
    published_.store(filling_ | finishedBit, std::memory_order_release);
    published_.notify_one();
    thread_.join();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

 private:
  // Set in the count of published slots once the last slot is published.
  static constexpr uint32_t finishedBit = uint32_t(1) << 31;

  void publish() {
    ++filling_;
    published_.store(filling_, std::memory_order_release);
    published_.notify_one();
    // The next slot is free once the adding has taken what it held before.
    uint32_t consumed = consumed_.load(std::memory_order_acquire);
    while (filling_ - consumed >= relaySlots) {
      consumed_.wait(consumed, std::memory_order_acquire);
      consumed = consumed_.load(std::memory_order_acquire);
    }
    sizes_[filling_ % relaySlots] = 0;
  }

  void run() {
    for (uint32_t done = 0;; ++done) {
      uint32_t published = published_.load(std::memory_order_acquire);
      while ((published & ~finishedBit) == done) {
        if (published & finishedBit) return;
        published_.wait(published, std::memory_order_acquire);
        published = published_.load(std::memory_order_acquire);
      }
      const uint32_t slot = done % relaySlots;
      // After a failure the slots are still taken, so that the reading never
      // waits for room that does not come.
      if (!failure_) {
        try {
          visit_(std::span<const T>(ring_[slot].data(), sizes_[slot]));
        } catch (...) {
          failure_ = std::current_exception();
        }
      }
      consumed_.store(done + 1, std::memory_order_release);
      consumed_.notify_one();
    }
  }

  const Visit& visit_;
  std::vector<std::array<T, relaySlotItems>> ring_;
  std::array<size_t, relaySlots> sizes_{};
  // Slots filled and slots added; a slot is refilled once added.
  std::atomic<uint32_t> published_{0}, consumed_{0};
  uint32_t filling_ = 0;  // the slot being filled, counted as published_ is
  std::exception_ptr failure_;
  std::thread thread_;
};

// A pair procedure's batches.
using PairRelay = BatchRelay<PairValue>;

// Walks the selected cases, handing `width` values of each to the relay,
// whole cases to a batch: fill(row, values) writes a case's values and says
// whether the case is handed at all.
template <class Fill>
void relayWholeCases(core::ProgramState& st, BatchRelay<double>& relay, size_t width,
                     Fill&& fill) {
  // A slot's worth at a time: an add for every case would write the relay's
  // count at every case, beside what the other thread reads (measured three
  // times slower for Frequencies).
  std::vector<double> handed(relaySlotItems / width * width);
  size_t n = 0;
  forEachSelectedCase(st, [&](const char* row, int) {
    if (!fill(row, &handed[n])) return true;
    n += width;
    if (n == handed.size()) {
      relay.addWhole(std::span<const double>(handed.data(), n));
      n = 0;
    }
    return true;
  });
  relay.addWhole(std::span<const double>(handed.data(), n));
}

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
