#pragma once

#include "platform/jet/tests/tempfolder.h"
#include "tools/housedb/jetwriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <variant>

namespace datatest {

using jettest::sharedDataFolder;
using jettest::TempFolder;

// Writes housedata.mdb with rows sample rows of the standard layout, after letting change adjust the
// table (column types, single cells); returns its path.
inline std::string writeHouses(const TempFolder& folder, int rows,
                               const std::function<void(housedb::TableData&)>& change = {}) {
    housedb::TableData table = housedb::sampleHousesTable(rows);
    if (change)
        change(table);
    const std::string path = folder.file("housedata.mdb");
    housedb::writeDatabase(path, {table});
    return path;
}

// Gives a column of the standard layout another type, converting the cells already in it: Yes/No to
// 0 and 1, numbers to text or to doubles, prices to doubles or text.
inline void retypeColumn(housedb::TableData& table, std::string_view column, housedb::ColumnType type) {
    using housedb::ColumnType;
    const size_t index = table.indexOf(column);
    table.columns[index].type = type;
    table.columns[index].textLength = 20;
    for (auto& row : table.rows) {
        housedb::Cell& cell = row[index];
        if (const bool* flag = std::get_if<bool>(&cell))
            cell = int64_t{*flag ? 1 : 0};
        if (const auto* price = std::get_if<housedb::CurrencyTicks>(&cell))
            cell = static_cast<double>(price->ticks) / 10000;
        if (type == ColumnType::Text) {
            if (const int64_t* number = std::get_if<int64_t>(&cell))
                cell = std::to_string(*number);
            else if (const double* real = std::get_if<double>(&cell))
                cell = std::to_string(*real);
        }
    }
}

// The cell of column in row (counted from 1), for changing a fixture.
inline housedb::Cell& cellOf(housedb::TableData& table, int row, std::string_view column) {
    return table.rows[static_cast<size_t>(row - 1)][table.indexOf(column)];
}

} // namespace datatest
