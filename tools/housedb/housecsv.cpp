#include "tools/housedb/housecsv.h"

#include "app/data/shownvalue.h"
#include "tools/housedb/cellparser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace housedb {
namespace {

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool holdsNoValue(const std::vector<CsvField>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](const CsvField& f) { return f.text.empty() && !f.quoted && !f.cut; });
}

} // namespace

HousesCsvReader::HousesCsvReader(std::istream& in, std::string fileName)
    : mFile(std::move(fileName))
    , mReader(in)
    , mLayout(housesTable()) {
    try {
        if (!mReader.next(mFields))
            fail(1, "the file is empty; it needs a header line naming the columns");
    } catch (const CsvSyntaxError& e) {
        fail(e.line(), e.what());
    }
    readHeader(mFields);
}

void HousesCsvReader::fail(int line, const std::string& what) const {
    throw CsvError(mFile + ":" + std::to_string(line) + ": " + what);
}

void HousesCsvReader::readHeader(const std::vector<CsvField>& header) {
    mSource.assign(mLayout.columns.size(), std::nullopt);
    if (mReader.recordFieldCount() > header.size())
        fail(1, "the header has " + std::to_string(mReader.recordFieldCount()) + " columns, more than the " +
                    std::to_string(mLayout.columns.size()) + " of a house");
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string& name = header[i].text;
        const auto it = std::find_if(mLayout.columns.begin(), mLayout.columns.end(),
                                     [&](const Column& c) { return sameName(c.name, name); });
        if (it == mLayout.columns.end())
            fail(1, "column " + std::to_string(i + 1) + ": unknown column " +
                        brellix::shownText(header[i].text));
        auto& source = mSource[static_cast<std::size_t>(it - mLayout.columns.begin())];
        if (source)
            fail(1, "column " + std::to_string(i + 1) + ": column " + brellix::shownText(header[i].text) +
                        " appears twice");
        source = i;
    }
    for (std::size_t c = 0; c < mLayout.columns.size(); ++c) {
        if (!mSource[c] && mLayout.columns[c].type != ColumnType::AutoNumber)
            fail(1, "missing column " + mLayout.columns[c].name);
    }
    mFieldCount = header.size();
}

bool HousesCsvReader::next(HouseCsvRow& row) {
    try {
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
                               " fields where the header has " + std::to_string(mFieldCount));
        return true;
    }
    for (std::size_t c = 0; c < mLayout.columns.size(); ++c) {
        const Column& column = mLayout.columns[c];
        if (!mSource[c]) {
            row.cells.emplace_back(std::monostate{});
            continue;
        }
        const CsvField& field = mFields[*mSource[c]];
        try {
            if (field.cut)
                throw std::invalid_argument("is longer than " + std::to_string(CsvReader::MaxFieldBytes) +
                                            " bytes, more than any value of a house");
            row.cells.push_back(parseCell(column, field));
        } catch (const std::invalid_argument& e) {
            row.cells.emplace_back(std::monostate{});
            row.problems.push_back("column " + column.name + ", value " + brellix::shownText(field.text) +
                                   ": the value " + e.what());
        }
    }
    return true;
}

TableData readHousesCsv(const std::filesystem::path& csv) {
    std::ifstream in(csv, std::ios::binary);
    if (!in)
        throw CsvError(csv.string() + ": cannot be opened: " + std::strerror(errno));
    HousesCsvReader reader(in, csv.string());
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
