/*
 * Turns CSV records into typed rows of the Houses table. The constructor reads the header, which
 * settles the field of each table column, the separator and the decimal mark; next() then parses
 * one record at a time in table column order. Problems with a cell or the field count are
 * collected in the row so that reading can go on, while syntax and header errors end it with a
 * CsvError. readHousesCsv drives the reader over a whole file and stops at the first problem.
 */
#include "tools/housedb/housecsv.h"

#include "app/data/shownvalue.h"
#include "tools/housedb/cellparser.h"
#include "tools/housedb/csvheader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace housedb {
namespace {

bool holdsNoValue(const std::vector<CsvField>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](const CsvField& f) { return f.text.empty() && !f.quoted && !f.cut; });
}

} // namespace

HousesCsvReader::HousesCsvReader(std::istream& in, std::string fileName, const CsvDialect& dialect)
    : mFile(std::move(fileName))
    , mReader(in, dialect.separator)
    , mLayout(housesTable()) {
    try {
        if (!mReader.next(mFields))
            fail(1, "the file is empty; it needs a header line naming the columns");
    } catch (const CsvSyntaxError& e) {
        fail(e.line(), e.what());
    }
    try {
        // Matching has to happen before the next read, which reuses mFields for another record;
        // what is kept are indexes, not references.
        HeaderColumns header =
            matchHeader({mFields, mReader.recordFieldCount(), mReader.separator(),
                         mReader.separatorsOfFirstRecord(), dialect.separator != CsvReader::FindSeparator},
                        mLayout.columns);
        mSource = std::move(header.source);
        mHeaderWarning = std::move(header.ignoredWarning);
    } catch (const CsvHeaderError& e) {
        fail(1, e.what());
    }
    mFieldCount = mFields.size();
    mDecimalMark = dialect.decimalMarkFor(mReader.separator());
}

void HousesCsvReader::fail(std::int64_t line, const std::string& what) const {
    throw CsvError(mFile + ":" + std::to_string(line) + ": " + what);
}

bool HousesCsvReader::next(HouseCsvRow& row) {
    try {
        // Skipping comes before the field count is checked, so a blank line, which is one empty
        // field, is not reported as ragged.
        do {
            if (!mReader.next(mFields))
                return false;
        } while (holdsNoValue(mFields));
    } catch (const CsvSyntaxError& e) {
        fail(e.line(), e.what());
    }
    row.line = mReader.recordLine();
    row.cells.clear();
    row.problems.clear();
    if (mReader.recordFieldCount() != mFieldCount) {
        row.problems.push_back("ragged row: " + std::to_string(mReader.recordFieldCount()) +
                               " fields where the header has " + std::to_string(mFieldCount) +
                               "; give every row as many fields as the header, quoting a value that holds " +
                               separatorName(mReader.separator()));
        // The cells stay empty here, which tells the caller that no field could be assigned to a
        // column.
        return true;
    }
    for (std::size_t c = 0; c < mLayout.columns.size(); ++c) {
        const Column& column = mLayout.columns[c];
        if (!mSource[c]) {
            row.cells.emplace_back(std::monostate{});
            continue;
        }
        // The index is in range: the record has as many fields as the header, and matchHeader
        // refused a header with more than the reader keeps.
        const CsvField& field = mFields[*mSource[c]];
        try {
            if (field.cut)
                throw std::invalid_argument("is longer than " + std::to_string(CsvReader::MaxFieldBytes) +
                                            " bytes, more than any value of a house");
            row.cells.push_back(parseCell(column, field, mDecimalMark));
        } catch (const std::invalid_argument& e) {
            // Null holds the place, so that later cells stay at the index of their column.
            row.cells.emplace_back(std::monostate{});
            row.problems.push_back("column " + column.name + ", value " + brellix::shownText(field.text) +
                                   ": the value " + e.what());
        }
    }
    return true;
}

TableData readHousesCsv(const std::filesystem::path& csv, const CsvDialect& dialect) {
    // Binary mode leaves the line ends as they are in the file, for CsvReader to interpret.
    std::ifstream in(csv, std::ios::binary);
    if (!in)
        throw CsvError(csv.string() + ": cannot be opened: " + std::strerror(errno));
    HousesCsvReader reader(in, csv.string(), dialect);
    TableData table = housesTable();
    HouseCsvRow row;
    while (reader.next(row)) {
        if (!row.problems.empty())
            throw CsvError(csv.string() + ":" + std::to_string(row.line) + ": " + row.problems.front());
        table.rows.push_back(std::move(row.cells));
    }
    return table;
}

} // namespace housedb
