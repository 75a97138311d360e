#include "data/case_block.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "data/dbase_reader.h"
#include "data/io_retry.h"
#include "data/lotus_reader.h"
#include "data/number_text.h"
#include "data/spss_reader.h"
#include "data/system_file.h"
#include "report/indicator.h"
#include "screen/screen.h"

namespace data {

namespace {

constexpr int indicatorEvery = 16;

// Compressed sources decode from the shared read buffer, which a rewind
// refills from the start of the data.
void fillBufferAtDataStart(core::ProgramState& st) {
  auto& d = st.data;
  d.bufferFilePosition = d.dict.dataStart;
  for (;;) {
    errno = 0;
    bool ok = d.source && std::fseek(d.source, d.dict.dataStart, SEEK_SET) == 0;
    if (ok) {
      d.bufferFilled =
          int32_t(std::fread(d.readBuffer.data(), 1, d.readBuffer.size(), d.source));
      ok = !std::ferror(d.source);
      if (!ok) std::clearerr(d.source);
    }
    if (ok) return;
    if (userGivesUp(st, d.source ? errno : EBADF)) {
      d.bufferFilled = 0;
      st.abortFlag = true;
      return;
    }
  }
}

}  // namespace

void rewindCases(core::ProgramState& st) {
  auto& d = st.data;
  d.lotusEnd = false;
  d.block.casesRead = 0;
  d.block.deletedSkipped = 0;
  d.block.blocksRead = 0;
  d.block.recoded = 0;
  d.block.sourceEnded = false;
  d.block.aheadCases = 0;
  if (d.source) std::fseek(d.source, d.dict.dataStart, SEEK_SET);
  if (d.dict.sourceFormat == core::SourceFormat::CompressedSpss) fillBufferAtDataStart(st);
  d.bufferPosition = 0;
}

namespace {

// The one range rule of every reader: a number the system file could not hold
// is missing. The file's own missing value is missing, not an illegal value.
void applyRangeRule(core::DataState& d) {
  auto& b = d.block;
  for (int v = 1; v <= d.dict.recordWidth; ++v) {
    if (!core::isNumericType(d.dict.variables[v].type)) continue;
    for (int r = 1; r <= b.rowsFilled; ++r) {
      double& x = b.slot(r, v);
      if (x == core::systemMissing || isLegalDataValue(x)) continue;
      if (x != d.dict.sourceMissing) ++b.recoded;
      x = core::systemMissing;
    }
  }
}

}  // namespace

void fillCaseBlock(core::ProgramState& st) {
  auto& d = st.data;
  auto& b = d.block;
  // Only the slots of the record are cleared: slots beyond it were zeroed when
  // the dictionary was cleared and no reader writes them. System rows arrive
  // whole, so only the rows they leave empty are cleared, after the read.
  const size_t width = std::min<size_t>(d.dict.recordWidth, core::maxVariables);
  const auto clearRows = [&b, width](int from) {
    for (int r = from; r < core::blockRows; ++r) {
      double* row = b.rows.data() + size_t(r) * core::CaseBlock::rowStride;
      std::fill(row + 1, row + 1 + width, 0.0);
    }
  };
  if (d.dict.sourceFormat != core::SourceFormat::SystemRows) clearRows(0);
  switch (d.dict.sourceFormat) {
    case core::SourceFormat::SystemRows:
      readSystemRows(st);
      clearRows(b.rowsFilled);
      break;
    case core::SourceFormat::CompressedSpss: readCompressedCases(st); break;
    case core::SourceFormat::DbaseRecords: readDbaseRecords(st); break;
    case core::SourceFormat::LotusCells: readLotusCells(st); break;
  }
  if (!d.dict.valuesInRange) applyRangeRule(d);
}

namespace {

// What every block's reading ends with: a source that ended early is said,
// and the indicator shows the cases read.
void endBlockRead(core::ProgramState& st) {
  auto& d = st.data;
  auto& b = d.block;
  if (b.sourceEnded && !st.abortFlag) {
    // The source shrank since it was opened: say so once and end the case loop.
    reportFileError(st, 0);
    st.abortFlag = true;
  }
  // Showing the count also polls the keyboard, which costs a system call on a
  // real terminal: done for the first block, every 16th and the last, so
  // Escape is still seen within 128 cases.
  ++b.blocksRead;
  bool last = b.rowsFilled == 0 || b.casesRead >= d.dict.caseCount;
  if (b.blocksRead % indicatorEvery == 1 || last) {
    std::string count = std::to_string(b.casesRead);
    if (count.size() < 4) count.insert(0, 4 - count.size(), ' ');
    const auto& c = st.screen.colours;
    report::showIndicator(st, count, screen::attr(c.alertFg, c.alertBg));
  }
}

}  // namespace

void readCaseBlock(core::ProgramState& st) {
  fillCaseBlock(st);
  endBlockRead(st);
}

BlockRows rowsOfBlock(const core::CaseBlock& b) {
  return {reinterpret_cast<const char*>(&b.rows[1]), core::CaseBlock::rowStride * sizeof(double)};
}

BlockRows readCaseBlockInPlace(core::ProgramState& st) {
  auto& d = st.data;
  if (d.dict.sourceFormat != core::SourceFormat::SystemRows || !d.dict.valuesInRange) {
    readCaseBlock(st);
    return rowsOfBlock(d.block);
  }
  const char* first = readSystemRows(st, true);
  endBlockRead(st);
  return {first, size_t(d.dict.recordWidth) * 8};
}

}  // namespace data
