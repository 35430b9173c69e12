#pragma once

#include "housedb/jetwriter.h"

#include <filesystem>
#include <stdexcept>

namespace housedb {

// Why a CSV file cannot become a Houses table; the message names file, line, column and value.
class CsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a CSV file whose header names the columns of housesTable() in any order, Number being
// optional (generated as 1..n when absent or empty). Column names match without regard to case.
// Throws CsvError for an unreadable file, a missing, unknown or repeated column, a ragged row or
// a value that does not fit its column (see parseCell).
TableData readHousesCsv(const std::filesystem::path& csv);

} // namespace housedb
