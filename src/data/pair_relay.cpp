#include "data/pair_relay.h"

#include <algorithm>
#include <utility>

#include "data/case_lines.h"

namespace data {

namespace {

// Set in the count of published slots once the last slot is published.
constexpr uint32_t finishedBit = uint32_t(1) << 31;

}  // namespace

PairRelay::PairRelay(const PairBatchVisit& visit)
    : visit_(visit), ring_(relaySlots), thread_([this] { run(); }) {}

PairRelay::~PairRelay() {
  try {
    finish();
  } catch (...) {
    // Passed on by finish when it is called; a destructor must not throw.
  }
}

void PairRelay::add(std::span<const PairValue> pairs) {
  while (!pairs.empty()) {
    const uint32_t slot = filling_ % relaySlots;
    size_t& size = sizes_[slot];
    const size_t take = std::min(pairs.size(), relaySlotPairs - size);
    std::copy_n(pairs.begin(), take, ring_[slot].begin() + std::ptrdiff_t(size));
    size += take;
    pairs = pairs.subspan(take);
    if (size == relaySlotPairs) publish();
  }
}

void PairRelay::publish() {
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

void PairRelay::finish() {
  if (!thread_.joinable()) return;
  if (sizes_[filling_ % relaySlots] > 0) ++filling_;
  published_.store(filling_ | finishedBit, std::memory_order_release);
  published_.notify_one();
  thread_.join();
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void PairRelay::run() {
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
        visit_(std::span<const PairValue>(ring_[slot].data(), sizes_[slot]));
      } catch (...) {
        failure_ = std::current_exception();
      }
    }
    consumed_.store(done + 1, std::memory_order_release);
    consumed_.notify_one();
  }
}

namespace {

bool relayWorthwhile(const core::ProgramState& st) {
  return !st.keyboardMode && st.data.dict.caseCount >= relayFromCases && conversionThreads() > 1;
}

}  // namespace

PairTally streamPairBatchesBeside(core::ProgramState& st, int x, int y,
                                  const PairBatchVisit& visit) {
  if (!relayWorthwhile(st)) return streamPairBatches(st, x, y, visit);
  PairRelay relay(visit);
  const PairTally tally =
      streamPairBatches(st, x, y, [&relay](std::span<const PairValue> pairs) { relay.add(pairs); });
  relay.finish();
  return tally;
}

void walkBeside(core::ProgramState& st, const PairWalk& walk, const PairBatchVisit& visit) {
  if (!relayWorthwhile(st)) {
    walk(visit);
    return;
  }
  PairRelay relay(visit);
  walk([&relay](std::span<const PairValue> pairs) { relay.add(pairs); });
  relay.finish();
}

}  // namespace data
