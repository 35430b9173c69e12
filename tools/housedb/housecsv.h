#pragma once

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
    int line = 0;
    std::vector<Cell> cells;
    std::vector<std::string> problems; // "column X, value \"40000\": the value is ..." or a row-wide one
};

// Reads a CSV file row by row, holding one row at a time. Its header names the columns of
// housesTable() in any order, Number being optional (Null, so generated as 1..n, when absent or
// empty); names match without regard to case. Lines holding no value at all (blank, or only
// commas, as spreadsheets write below a table) are skipped.
class HousesCsvReader {
public:
    // Reads the header; throws CsvError for a missing, unknown or repeated column or an empty file.
    HousesCsvReader(std::istream& in, std::string fileName);

    // The next data row; false at the end. A CSV syntax error throws CsvError.
    bool next(HouseCsvRow& row);

    const std::string& fileName() const { return mFile; }

private:
    [[noreturn]] void fail(int line, const std::string& what) const;
    void readHeader(const std::vector<CsvField>& header);

    std::string mFile;
    CsvReader mReader;
    TableData mLayout;
    std::vector<CsvField> mFields;
    std::vector<std::optional<std::size_t>> mSource; // CSV field of each table column
    std::size_t mFieldCount = 0;
};

// The whole file as a table, every column parsed (see parseCell); throws CsvError at the first
// problem, or when the file cannot be opened.
TableData readHousesCsv(const std::filesystem::path& csv);

} // namespace housedb
