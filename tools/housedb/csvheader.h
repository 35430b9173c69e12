#pragma once

#include "tools/housedb/csvreader.h"
#include "tools/housedb/jetwriter.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace housedb {

// Why a header line cannot be read; the message says what to do.
class CsvHeaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where each column of a table is found in the records of a CSV file.
struct HeaderColumns {
    std::vector<std::optional<std::size_t>> source; // per table column: its field, if the header has it
    std::string ignoredWarning;                     // names every column that is no table column; or empty
};

// What the reader saw of the header record.
struct HeaderRecord {
    const std::vector<CsvField>& fields;
    std::size_t fieldCount;      // the reader's count, fields past CsvReader::MaxFields included
    char separator;              // the one the records are split by
    std::string separatorsFound; // when the separator was to be found: every kind the header held
    bool separatorGiven = false; // the user named it
};

// Matches the header's names to columns (without regard to case), every column but an AutoNumber one
// required. A name that is no column is ignored and named in the warning. Throws CsvHeaderError for a
// header split by more than one kind of separator, a column named twice, a missing column (saying
// which separator the header looks split by when the one in use is not it) or more fields than the
// reader keeps.
HeaderColumns matchHeader(const HeaderRecord& header, const std::vector<Column>& columns);

} // namespace housedb
