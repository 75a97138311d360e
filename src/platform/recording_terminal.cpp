#include "platform/recording_terminal.h"

#include "platform/script_terminal.h"

namespace platform {

namespace {
// Lines of the record are broken after Enter and before they grow past this.
constexpr size_t lineWidth = 72;
}  // namespace

RecordingTerminal::RecordingTerminal(std::unique_ptr<Terminal> inner, std::FILE* file)
    : inner_(std::move(inner)), file_(file) {}

RecordingTerminal::~RecordingTerminal() { shutdown(); }

void RecordingTerminal::shutdown() {
  inner_->shutdown();
  if (!file_) return;
  if (column_ > 0) std::fputc('\n', file_);
  std::fclose(file_);
  file_ = nullptr;
}

void RecordingTerminal::write(const std::string& notation) {
  if (!file_ || notation.empty()) return;
  // Newlines are ignored by the reader, so they only make the record readable.
  if (column_ > 0 && column_ + notation.size() > lineWidth) {
    std::fputc('\n', file_);
    column_ = 0;
  }
  std::fputs(notation.c_str(), file_);
  column_ += notation.size();
  if (notation == "<Enter>") {
    std::fputc('\n', file_);
    column_ = 0;
  }
  // Flushed at once: a session that ends abruptly keeps every key so far.
  std::fflush(file_);
}

RawKey RecordingTerminal::readKey() {
  RawKey k = inner_->readKey();
  write(keyNotation(k));
  return k;
}

uint32_t RecordingTerminal::clockSeed(uint32_t fromClock) {
  const uint32_t seed = inner_->clockSeed(fromClock);
  write(seedNotation(seed));
  return seed;
}

RawKey RecordingTerminal::readInterrupt() {
  RawKey k = inner_->readInterrupt();
  if (k.ch == 27 && k.scan == 0) write("<Interrupt>");
  return k;
}

}  // namespace platform
