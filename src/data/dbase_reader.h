// dBASE III and IV tables (.DBF), analysed in place: the header gives the
// dictionary and the records are read eight at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/program_state.h"
#include "data/new_data_set.h"

namespace data {

inline constexpr int maxDbaseRecordLength = 4096;  // 8 records fill the read buffer

// Builds the dictionary of a table from its first `n` bytes (header and field
// descriptors must lie within them) and the size of the whole file. False when
// the file is no table this program can read: another version byte, a header
// cut short, no fields or more than 500, a record longer than 4 096 bytes,
// fields running past the record, or fewer records in the file than the
// header counts. `version` receives the version byte.
bool parseDbaseHeader(const unsigned char* head, size_t n, int64_t fileSize, NewDataSet& out,
                      int& version);

// Opens the table at `path` (its first `n` bytes in `head`) as the data set
// and writes the kind of table and the summary to the report. On failure the
// error window has said why and the previous data set is untouched.
bool openDbaseFile(core::ProgramState& st, const unsigned char* head, size_t n, int64_t fileSize,
                   const std::string& path, const std::string& fileName);

// The case reader of dBASE sources: up to 8 further records; records marked
// deleted are counted as read but fill no row.
void readDbaseRecords(core::ProgramState& st);

// The slots of one record (recordLength bytes, deletion flag first) by the
// field types: `row` receives variable v at row[v].
void convertDbaseRecord(const core::Dictionary& d, const char* record, double* row);

}  // namespace data
