#include "housecsv.h"

#include "cellparser.h"
#include "csvreader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>

namespace housedb {
namespace {

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

class HousesCsv {
public:
    explicit HousesCsv(const std::filesystem::path& csv)
        : mFile(csv.string())
        , mTable(housesTable()) {}

    TableData read(std::istream& in) {
        CsvReader reader(in);
        std::vector<CsvField> fields;
        if (!reader.next(fields))
            fail(1, "the file is empty; it needs a header line naming the columns");
        readHeader(fields);
        while (reader.next(fields))
            readRow(reader.recordLine(), fields);
        return std::move(mTable);
    }

    [[noreturn]] void fail(int line, const std::string& what) const {
        throw CsvError(mFile + ":" + std::to_string(line) + ": " + what);
    }

private:
    void readHeader(const std::vector<CsvField>& header) {
        mSource.assign(mTable.columns.size(), std::nullopt);
        for (std::size_t i = 0; i < header.size(); ++i) {
            const std::string& name = header[i].text;
            const auto it = std::find_if(mTable.columns.begin(), mTable.columns.end(),
                                         [&](const Column& c) { return sameName(c.name, name); });
            if (it == mTable.columns.end())
                fail(1, "column " + std::to_string(i + 1) + ": unknown column \"" + name + "\"");
            auto& source = mSource[static_cast<std::size_t>(it - mTable.columns.begin())];
            if (source)
                fail(1, "column " + std::to_string(i + 1) + ": column \"" + name + "\" appears twice");
            source = i;
        }
        for (std::size_t c = 0; c < mTable.columns.size(); ++c) {
            if (!mSource[c] && mTable.columns[c].type != ColumnType::AutoNumber)
                fail(1, "missing column " + mTable.columns[c].name);
        }
        mFieldCount = header.size();
    }

    void readRow(int line, const std::vector<CsvField>& fields) {
        if (fields.size() != mFieldCount)
            fail(line, "ragged row: " + std::to_string(fields.size()) + " fields where the header has " +
                           std::to_string(mFieldCount));
        std::vector<Cell> row;
        row.reserve(mTable.columns.size());
        for (std::size_t c = 0; c < mTable.columns.size(); ++c) {
            const Column& column = mTable.columns[c];
            if (!mSource[c]) {
                row.emplace_back(std::monostate{});
                continue;
            }
            const CsvField& field = fields[*mSource[c]];
            try {
                row.push_back(parseCell(column, field));
            } catch (const std::invalid_argument& e) {
                fail(line, "column " + column.name + ": value \"" + field.text + "\" " + e.what());
            }
        }
        mTable.rows.push_back(std::move(row));
    }

    std::string mFile;
    TableData mTable;
    std::vector<std::optional<std::size_t>> mSource; // CSV field of each table column
    std::size_t mFieldCount = 0;
};

} // namespace

TableData readHousesCsv(const std::filesystem::path& csv) {
    HousesCsv reader(csv);
    std::ifstream in(csv, std::ios::binary);
    if (!in)
        throw CsvError(csv.string() + ": cannot be opened");
    try {
        return reader.read(in);
    } catch (const CsvSyntaxError& e) {
        reader.fail(e.line(), e.what());
    }
}

} // namespace housedb
