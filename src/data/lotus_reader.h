// Lotus worksheets (.WKS, .WK1), analysed in place: the user names a range,
// whose first row names the variables and whose further rows are the cases.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "data/new_data_set.h"

namespace data {

// Asks the user for the range of a worksheet: edits `text` and returns false
// when the user left with Escape. The dialogs supply it.
using LotusRangePrompt = std::function<bool(core::ProgramState&, std::string& text)>;

inline constexpr int lotusBeginning = 0, lotusEnding = 1, lotusExtent = 6, lotusBlank = 12,
                     lotusInteger = 13, lotusNumber = 14, lotusLabel = 15, lotusFormula = 16,
                     lotusName = 11, lotusNamedRange = 71;
inline constexpr int lotusOldVersion = 1028;

// One record as read. Cells count their column and row from 1.
struct LotusRecord {
  int type = -1;
  int64_t offset = 0;  // file offset of the record's type word
  int format = 0, column = 0, row = 0;
  bool hasNumber = false;  // integer, number, or formula with a finite number as its value
  double number = 0.0;
  bool hasText = false;  // label (without its prefix), or formula whose value is a text
  std::string text;
  core::LotusRange extent;  // type 6
  std::string name;         // types 11 and 71
  core::LotusRange named;   // types 11 and 71
  int version = 0;          // type 0
  bool isCell() const { return type >= lotusBlank && type <= lotusFormula; }
};

// Sequential reading of records from `position`.
struct LotusReader {
  std::FILE* file = nullptr;
  int64_t size = 0;      // bytes of the file
  int64_t position = 0;  // where the next record starts
  bool end = false;      // an end record, or the end of the file
  bool cut = false;      // a record runs past the end of the file
  int error = 0;         // errno of a failed read
  std::vector<unsigned char> body;
};

// Reads the next record (a formula whose value is a text takes the record
// after it as that text). Texts come as program text (UTF-8 when valid, else
// byte for byte); a label loses its alignment prefix (' " ^ \ |). False, with `end` set, at the end record, at the end
// of the file, at a record that runs past it (`cut`) or on a read error (`error`).
bool readLotusRecord(LotusReader& in, LotusRecord& rec);

// Interprets a range text: "ALL" (the extent), two cell references joined by
// "..", such as A1..C11, or the name of a named range (a name record of
// either kind, its corners counted from 0, the name in any case), searched
// for from `namesFrom` up to the first cell. True when the range is usable (no
// number 0, last not before first, at most 500 columns); otherwise shows
// "Invalid Range", or for an empty text what a range looks like.
bool validateLotusRange(core::ProgramState& st, LotusReader& in, int64_t namesFrom,
                        const core::LotusRange& extent, const std::string& text,
                        core::LotusRange& range);

// Column number of cell-reference letters ("A" is 1, "AA" 27), 0 when not one
// or two capitals.
int lotusColumn(const std::string& letters);

enum class LotusOpen { Opened, Refused, Cancelled };

// Builds the dictionary of the worksheet `f` (`fileSize` bytes) for the range
// that `askRange` obtains, into `out`. Refused after the error window said
// why; Cancelled when the user left the prompt with Escape.
LotusOpen buildLotusDataSet(core::ProgramState& st, std::FILE* f, int64_t fileSize,
                            const LotusRangePrompt& askRange, NewDataSet& out);

// Opens the worksheet at `path` (already open as `f`) as the data set and
// writes the kind of file and the summary to the report. On failure or
// Escape the previous data set is untouched.
bool openLotusFile(core::ProgramState& st, std::FILE* f, int64_t fileSize, const std::string& path,
                   const std::string& fileName, const LotusRangePrompt& askRange);

// The case reader of Lotus sources: the cells of up to 8 further data rows;
// a row without cells is a case whose values are all missing. Cells stored
// row after row are read once in order; otherwise every block reads the cells
// from the start of the data.
void readLotusCells(core::ProgramState& st);

}  // namespace data
