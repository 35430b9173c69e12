#pragma once

#include "tools/housedb/csvdialect.h"
#include "tools/housedb/csvreader.h"
#include "tools/housedb/jetwriter.h"

#include <filesystem>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace housedb {

// Why a CSV file cannot become a Houses table; the message names file, line, column and value.
class CsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One data row of a house CSV: its cells in the column order of housesTable(), or why they could
// not all be read.
struct HouseCsvRow {
    std::int64_t line = 0;
    std::vector<Cell> cells;
    std::vector<std::string> problems; // "column X, value \"40000\": the value is ..." or a row-wide one
};

// Reads a CSV file row by row, holding one row at a time. Its header names the columns of
// housesTable() in any order, Number being optional (Null, so generated as 1..n, when absent or
// empty); names match without regard to case, and columns of other names are ignored (see
// matchHeader). The separator and the decimal mark are the dialect's. Lines holding no value at all
// (blank, or only separators, as spreadsheets write below a table) are skipped.
class HousesCsvReader {
public:
    // Reads the header; throws CsvError for a missing or repeated column or an empty file.
    HousesCsvReader(std::istream& in, std::string fileName, const CsvDialect& dialect = {});

    // The next data row; false at the end. A CSV syntax error throws CsvError.
    bool next(HouseCsvRow& row);

    const std::string& fileName() const { return mFile; }
    // What the header gave cause to warn about (columns ignored), without file and line; or empty.
    const std::string& headerWarning() const { return mHeaderWarning; }

private:
    [[noreturn]] void fail(std::int64_t line, const std::string& what) const;

    std::string mFile;
    CsvReader mReader;
    TableData mLayout;
    std::vector<CsvField> mFields;
    std::vector<std::optional<std::size_t>> mSource; // CSV field of each table column
    std::size_t mFieldCount = 0;
    DecimalMark mDecimalMark = DecimalMark::Point;
    std::string mHeaderWarning;
};

// The whole file as a table, every column parsed (see parseCell); throws CsvError at the first
// problem, or when the file cannot be opened.
TableData readHousesCsv(const std::filesystem::path& csv, const CsvDialect& dialect = {});

} // namespace housedb
