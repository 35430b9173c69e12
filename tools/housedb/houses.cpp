/*
 * Derives the layout of the Houses table from brellix::houseColumns and makes up sample rows for
 * it. Both housesTable and sampleHouseRow walk that array in order, so a cell and its column share
 * the same index. Sample values follow from the house number without randomness, so the same
 * number gives the same row.
 */
#include "tools/housedb/jetwriter.h"

#include "app/data/housecolumns.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace housedb {

std::size_t TableData::indexOf(std::string_view columnName) const {
    // The comparison is exact, case included, unlike the header match of a CSV file.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == columnName)
            return i;
    }
    throw WriteError("table " + name + " has no column " + std::string(columnName));
}

namespace {

// The writer's type of a column by what it holds; a code is one letter.
Column columnOf(const brellix::HouseColumn& house) {
    using K = brellix::HouseValueKind;
    switch (brellix::kindOf(house)) {
    case K::Counter:
        return {house.name, ColumnType::AutoNumber};
    case K::Integer:
        return {house.name, ColumnType::Integer};
    case K::Currency:
        return {house.name, ColumnType::Currency};
    case K::YesNo:
        return {house.name, ColumnType::Boolean};
    case K::Code:
        return {house.name, ColumnType::Text, 1};
    }
    throw WriteError(std::string("column ") + house.name + " holds a kind of value the writer does not know");
}

// A value of house n for a column the sample rows do not spell out: one that varies with n, within the
// column's sample range.
Cell plausibleCell(const brellix::HouseColumn& column, std::int64_t n) {
    using K = brellix::HouseValueKind;
    // Both ends belong to the range: least 2 and most 5 give a span of 4, and house 7 gets 2 + 3 =
    // 5. A reversed range falls back to least.
    const std::int64_t span = std::int64_t{column.sample.most} - column.sample.least + 1;
    const std::int64_t value = column.sample.least + (span > 0 ? n % span : 0);
    switch (brellix::kindOf(column)) {
    case K::Counter:
        return n;
    case K::Integer:
        return value;
    case K::Currency:
        return CurrencyTicks{value * 10'000};
    case K::YesNo:
        return n % 2 == 0;
    case K::Code:
        // The letters of codes are taken in turn, so ABC gives house 4 the B. Testing for a first
        // letter keeps the remainder from dividing by zero.
        return std::string(1, *column.codes ? column.codes[n % std::int64_t(std::strlen(column.codes))] : 'A');
    }
    return std::monostate{};
}

} // namespace

TableData housesTable() {
    TableData table{"Houses", {}, {}};
    for (const brellix::HouseColumn& column : brellix::houseColumns)
        table.columns.push_back(columnOf(column));
    return table;
}

std::vector<Cell> sampleHouseRow(std::int64_t n) {
    static const char* const styles[] = {"H", "C", "M"};
    // Indexed below by n / 3, so the lot changes once per round of styles and nine houses in a row
    // show every pairing of the two.
    static const char* const lots[] = {"T", "S", "L"};
    // Runs from 800 to 3799 and sets the price below: house 1 has 837 and asks 50,000 + 83,700 =
    // 133,700.
    const std::int64_t floorArea = 800 + (n * 37) % 3000;
    const std::pair<const char*, Cell> spelled[] = {
        {"Number", n},
        {"X", std::int64_t{10 + (n * 7) % 600}},
        {"Y", std::int64_t{90 + (n * 13) % 600}},
        {"Style", std::string(styles[n % 3])},
        {"AskingPrice", CurrencyTicks{(50'000 + floorArea * 100) * 10'000}},
        {"Bedrooms", std::int64_t{1 + n % 5}},
        {"FullBath", std::int64_t{1 + n % 3}},
        {"HalfBath", std::int64_t{n % 2}},
        {"Garage", n % 2 == 0},
        {"View", n % 3 == 0},
        {"FloorArea", floorArea},
        {"YearBuilt", std::int64_t{1980 + n % 26}},
        {"LotSize", std::string(lots[(n / 3) % 3])}};
    std::vector<Cell> row;
    for (const brellix::HouseColumn& column : brellix::houseColumns) {
        // A column not spelled out above still gets a cell, so the row stays as long as the layout
        // when houseColumns grows.
        const auto it = std::find_if(std::begin(spelled), std::end(spelled),
                                     [&](const auto& s) { return std::string_view(s.first) == column.name; });
        row.push_back(it != std::end(spelled) ? it->second : plausibleCell(column, n));
    }
    return row;
}

TableData sampleHousesTable(int count) {
    TableData table = housesTable();
    // A negative count would turn into a huge size_t; raised to 0, it gives a table without rows.
    table.rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int n = 1; n <= count; ++n)
        table.rows.push_back(sampleHouseRow(n));
    return table;
}

} // namespace housedb
