#include "data/case_lines.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "data/io_retry.h"
#include "data/number_text.h"
#include "data/plain_line.h"
#include "report/io_errors.h"

namespace data {

namespace {

using Row = std::array<double, maxTextFields + 1>;
using RowDecimals = std::array<int, maxTextFields + 1>;

// Converts the next case line into values[1..width] and decimals[1..width];
// false at the end of the text. A plain line lying whole in the buffer is
// converted where it lies; any other goes through the splitter.
bool nextCaseLine(TextSource& src, TextFields& fields, int width, double* values, int* decimals,
                  int64_t& illegal) {
  for (;;) {
    if (src.pos < src.end) {
      const char* b = src.text();
      const char* next = nullptr;
      if (convertPlainLine(b + src.pos, b + src.end, width, values, decimals, illegal, next)) {
        src.pos = size_t(next - b);
        return true;
      }
    }
    if (!splitTextLine(src, fields)) return false;
    if (!fields.dataLine) continue;
    for (int i = 1; i <= width; ++i) {
      decimals[i] = fields.decimals(i);
      bool valid = i <= fields.count && !fields.fieldCut(i) &&
                   parseDataValue(fields.field(i), values[i]);
      if (!valid) {
        values[i] = core::systemMissing;
        ++illegal;
      }
    }
    return true;
  }
}

void keepLargestDecimals(RowDecimals& kept, const int* decimals, int width) {
  for (int i = 1; i <= width; ++i)
    if (decimals[i] > kept[i]) kept[i] = std::min(decimals[i], 255);
}

void tooManyCases(core::ProgramState& st) {
  report::showErrorWindow(st, "Too many cases in the file");
}

// Plain lines lying whole in the buffer are converted in batches of rows;
// any other line goes through nextCaseLine on its own.
bool convertOnThisThread(core::ProgramState& st, TextSource& src, SystemFileWriter& out,
                         CaseLineTotals& totals) {
  auto fields = std::make_unique<TextFields>();
  const int width = totals.width;
  constexpr size_t batchRows = 512;
  std::vector<double> batch(batchRows * size_t(width) + 1);  // rows from batch[1]
  RowDecimals decimals;
  for (;;) {
    const size_t room = std::min<size_t>(batchRows, size_t(INT32_MAX - totals.cases));
    const char* b = src.buffer.data();
    const char* p = b + src.pos;
    const size_t n = room == 0 ? 0
                               : convertPlainLines(p, b + src.end, width, batch.data(), room,
                                                   totals.decimals.data(), totals.illegal);
    src.pos = size_t(p - b);
    if (n == 0) {
      if (!nextCaseLine(src, *fields, width, batch.data(), decimals.data(), totals.illegal))
        return true;
      if (totals.cases == INT32_MAX) {
        tooManyCases(st);
        return false;
      }
      keepLargestDecimals(totals.decimals, decimals.data(), width);
    }
    const size_t rows = n == 0 ? 1 : n;
    totals.cases += int32_t(rows);
    if (!writeSystemValues(st, out, batch.data() + 1, rows * size_t(width))) return false;
  }
}

// Whole lines of text and, once converted, their values.
struct Slab {
  enum class State { Free, Filled, Converting, Converted };
  State state = State::Free;
  uint64_t sequence = 0;  // place in the file
  char* text = nullptr;  // the slab's share of the ring's block, textRoom bytes
  size_t size = 0;       // bytes of text, ending with LF
  // Not cleared, so only the pages the values fill are touched; values[0] is
  // never a value. First the slab's share of the ring's block, then, for a
  // slab of very short lines, a buffer of its own.
  double* values = nullptr;
  std::unique_ptr<double[]> ownValues;
  size_t valueRoom = 0;   // values the buffer holds, values[0] included
  size_t valueCount = 0;  // values of the slab's cases, from values[1]
  RowDecimals decimals{};
  int64_t cases = 0, illegal = 0;
};

// The values a slab first has room for: a slab of lines of two characters a
// field, which few slabs pass.
size_t firstValueRoom(int width) {
  return (caseSlabBytes / (2 * size_t(width)) + 64) * size_t(width) + 1;
}

// A slab's room for text: a slab's worth read after what the last slab's
// last line (or the header's read) left, which is less than this.
constexpr size_t textRoom = 2 * caseSlabBytes;
static_assert(textBufferBytes <= caseSlabBytes);

// The slabs between the reading thread and the converting threads. Their text
// and their first rooms for values are one block, which comes in large pages:
// touched page by page the threads' slabs cost more than the second thread
// saved on a file of a few megabytes.
struct SlabRing {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<Slab> slabs;
  std::unique_ptr<double[]> block;  // values, then text
  int width = 0;
  bool stopping = false;
  Slab& at(uint64_t sequence) { return slabs[size_t(sequence % slabs.size())]; }
};

// The filled slab that comes first in the file, if any; the ring is locked.
Slab* firstFilled(SlabRing& ring) {
  Slab* first = nullptr;
  for (auto& s : ring.slabs)
    if (s.state == Slab::State::Filled && (!first || s.sequence < first->sequence)) first = &s;
  return first;
}

// Makes room for more values, keeping the `used` ones.
void growValues(Slab& s, size_t used) {
  const size_t room = 2 * s.valueRoom;
  auto grown = std::make_unique_for_overwrite<double[]>(room);
  std::copy(s.values, s.values + used, grown.get());
  s.ownValues = std::move(grown);
  s.values = s.ownValues.get();
  s.valueRoom = room;
}

// Converts a slab with the same conversion as the lines read from the file;
// `src` lends it a source over the slab's text.
void convertSlab(Slab& s, int width, TextSource& src, TextFields& fields) {
  src.lent = s.text;
  src.file = nullptr;
  src.pos = 0;
  src.end = s.size;
  src.endOfFile = true;
  src.atStart = false;
  src.error = 0;
  s.decimals.fill(0);
  s.cases = s.illegal = 0;
  // Row k's values are converted straight into values[k * width + 1 ..
  // (k + 1) * width]: numbered from 1, as the line conversion numbers them.
  size_t used = 1;
  RowDecimals decimals;
  for (;;) {
    if (used + size_t(width) > s.valueRoom) growValues(s, used);
    const size_t room = (s.valueRoom - used) / size_t(width);
    const char* b = src.text();
    const char* p = b + src.pos;
    const size_t n = convertPlainLines(p, b + src.end, width, s.values + used - 1, room,
                                       s.decimals.data(), s.illegal);
    src.pos = size_t(p - b);
    used += n * size_t(width);
    s.cases += int64_t(n);
    if (n == room) continue;
    // A line the quick conversion does not take, or the end of the slab.
    if (!nextCaseLine(src, fields, width, s.values + used - 1, decimals.data(), s.illegal))
      break;
    used += size_t(width);
    ++s.cases;
    keepLargestDecimals(s.decimals, decimals.data(), width);
  }
  s.valueCount = used - 1;
  src.lent = nullptr;
}

// Converts a filled slab this thread takes, outside the ring's lock, which
// `hold` holds before and after.
void convertTaken(SlabRing& ring, Slab& s, std::unique_lock<std::mutex>& hold, TextSource& src,
                  TextFields& fields) {
  s.state = Slab::State::Converting;
  hold.unlock();
  convertSlab(s, ring.width, src, fields);
  hold.lock();
  s.state = Slab::State::Converted;
  ring.changed.notify_all();
}

void convertLoop(SlabRing& ring) {
  auto fields = std::make_unique<TextFields>();
  TextSource src;  // it only ever borrows a slab's text
  std::unique_lock<std::mutex> hold(ring.lock);
  for (;;) {
    Slab* next = nullptr;
    ring.changed.wait(hold, [&] { return ring.stopping || (next = firstFilled(ring)) != nullptr; });
    if (ring.stopping) return;
    convertTaken(ring, *next, hold, src, *fields);
  }
}

// Moves the carried partial line into the slab and reads the file after it;
// the slab keeps the whole lines, `carry` the text after the last LF. Sets
// textEnded at the end of the file, at an end-of-file mark, on a read error
// and when no line ends within the slab.
void fillSlab(Slab& s, std::vector<char>& carry, TextSource& src, bool& textEnded) {
  const size_t have = carry.size();
  if (have >= textRoom) {  // a line too long for a slab: the rest is this thread's
    s.size = 0;
    textEnded = true;
    return;
  }
  char* t = s.text;
  const size_t room = std::min(caseSlabBytes, textRoom - have);
  std::memcpy(t, carry.data(), have);
  size_t got = std::fread(t + have, 1, room, src.file);
  if (got < room) {
    if (std::ferror(src.file)) src.error = errno ? errno : EIO;
    src.endOfFile = true;
    textEnded = true;
  }
  if (const void* z = std::memchr(t + have, 0x1A, got)) {
    got = size_t(static_cast<const char*>(z) - (t + have));
    src.endOfFile = true;
    textEnded = true;
  }
  if (src.semicolonFields) readSemicolonsAsCommas(t + have, got);
  const size_t filled = have + got;
  const void* lastLf = filled ? memrchr(t, '\n', filled) : nullptr;
  s.size = lastLf ? size_t(static_cast<const char*>(lastLf) - t) + 1 : 0;
  carry.assign(t + s.size, t + filled);
  if (s.size == 0) textEnded = true;
}

bool writeSlab(core::ProgramState& st, SystemFileWriter& out, const Slab& s,
               CaseLineTotals& totals) {
  if (s.cases > INT32_MAX - int64_t(totals.cases)) {
    tooManyCases(st);
    return false;
  }
  totals.cases += int32_t(s.cases);
  totals.illegal += s.illegal;
  keepLargestDecimals(totals.decimals, s.decimals.data(), totals.width);
  return writeSystemValues(st, out, s.values + 1, s.valueCount);
}

// Converts the lines of the file in slabs on threads - 1 threads and on this
// one, which also reads the slabs and writes them in order: while the slab due
// next is still being converted, this thread converts the next filled one
// rather than wait. Leaves in `src` the text it did not take: the last line
// when it has no end, or everything from a line longer than a slab on. False
// when writing failed or there were too many cases.
bool convertOnThreads(core::ProgramState& st, TextSource& src, SystemFileWriter& out,
                      CaseLineTotals& totals, int threads) {
  SlabRing ring;
  ring.width = totals.width;
  const int converting = threads - 1;
  ring.slabs.resize(size_t(converting) + 3);
  // The first slab takes what the header's read left besides a slab's text
  // (up to two slabs' worth), so its room for values is twice the others'.
  const size_t room = firstValueRoom(ring.width);
  const size_t values = (ring.slabs.size() + 1) * room;
  ring.block = std::make_unique_for_overwrite<double[]>(values +
                                                        ring.slabs.size() * textRoom / sizeof(double));
  char* const text = reinterpret_cast<char*>(ring.block.get() + values);
  for (size_t k = 0; k < ring.slabs.size(); ++k) {
    ring.slabs[k].values = ring.block.get() + (k == 0 ? 0 : k + 1) * room;
    ring.slabs[k].valueRoom = k == 0 ? 2 * room : room;
    ring.slabs[k].text = text + k * textRoom;
  }
  std::vector<std::thread> workers;
  try {
    for (int i = 0; i < converting; ++i) workers.emplace_back(convertLoop, std::ref(ring));
  } catch (const std::system_error&) {
    if (workers.empty()) return true;  // the lines are all left to this thread
  }

  auto fields = std::make_unique<TextFields>();
  TextSource lent;  // this thread's source over a slab it converts
  std::vector<char> carry(src.buffer.begin() + std::ptrdiff_t(src.pos),
                          src.buffer.begin() + std::ptrdiff_t(src.end));
  bool textEnded = false, ok = true;
  uint64_t filled = 0, written = 0;
  while (ok) {
    while (!textEnded) {
      Slab& s = ring.at(filled);
      {
        std::lock_guard<std::mutex> hold(ring.lock);
        if (s.state != Slab::State::Free) break;
      }
      fillSlab(s, carry, src, textEnded);
      if (s.size == 0) break;
      std::lock_guard<std::mutex> hold(ring.lock);
      s.sequence = filled++;
      s.state = Slab::State::Filled;
      ring.changed.notify_all();
    }
    if (written == filled) break;
    Slab& s = ring.at(written);
    {
      std::unique_lock<std::mutex> hold(ring.lock);
      Slab* own = nullptr;
      ring.changed.wait(hold, [&] {
        return s.state == Slab::State::Converted || (own = firstFilled(ring)) != nullptr;
      });
      if (s.state != Slab::State::Converted) {
        convertTaken(ring, *own, hold, lent, *fields);
        continue;  // fill the slabs freed meanwhile, then look again
      }
    }
    ok = writeSlab(st, out, s, totals);
    ++totals.slabsOnThreads;
    std::lock_guard<std::mutex> hold(ring.lock);
    s.state = Slab::State::Free;
    ++written;
  }
  {
    std::lock_guard<std::mutex> hold(ring.lock);
    ring.stopping = true;
    ring.changed.notify_all();
  }
  for (auto& w : workers) w.join();

  if (src.buffer.size() < carry.size()) src.buffer.resize(carry.size());
  std::copy(carry.begin(), carry.end(), src.buffer.begin());
  src.pos = 0;
  src.end = carry.size();
  return ok;
}

// Bytes of text still to come: those in the buffer and those of the file
// after its position; 0 when that is not known.
int64_t textStillToCome(const TextSource& src) {
  struct stat sb {};
  if (!src.file || fstat(fileno(src.file), &sb) != 0 || !S_ISREG(sb.st_mode)) return 0;
  long at = std::ftell(src.file);
  return at < 0 ? 0 : int64_t(sb.st_size) - at + int64_t(src.end - src.pos);
}

}  // namespace

int conversionThreads() {
  if (const char* t = std::getenv("ORDINEX_THREADS"); t && *t) {
    long n = std::atol(t);
    if (n >= 1 && n <= 16) return int(n);
  }
  unsigned cores = std::thread::hardware_concurrency();
  return int(std::clamp(cores, 1u, 4u));
}

bool translateCaseLines(core::ProgramState& st, TextSource& src, SystemFileWriter& out,
                        CaseLineTotals& totals, int threads, size_t parallelFrom) {
  bool ok = true;
  if (threads > 1 && !src.endOfFile && !src.error &&
      textStillToCome(src) >= int64_t(parallelFrom))
    ok = convertOnThreads(st, src, out, totals, threads);
  ok = ok && convertOnThisThread(st, src, out, totals);
  if (!ok) return false;
  if (src.error) {
    reportFileError(st, src.error);
    return false;
  }
  return true;
}

}  // namespace data
