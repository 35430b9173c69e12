#include "tools/housedb/jetwriter.h"

#include <algorithm>

namespace housedb {

std::size_t TableData::indexOf(std::string_view columnName) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == columnName)
            return i;
    }
    throw WriteError("table " + name + " has no column " + std::string(columnName));
}

TableData housesTable() {
    using T = ColumnType;
    TableData table{"Houses", {}, {}};
    table.columns = {{"Number", T::AutoNumber},
                     {"X", T::Integer},
                     {"Y", T::Integer},
                     {"Style", T::Text, 1},
                     {"AskingPrice", T::Currency},
                     {"Bedrooms", T::Integer},
                     {"FullBath", T::Integer},
                     {"HalfBath", T::Integer},
                     {"Garage", T::Boolean},
                     {"View", T::Boolean},
                     {"FloorArea", T::Integer},
                     {"YearBuilt", T::Integer},
                     {"LotSize", T::Text, 1}};
    return table;
}

std::vector<Cell> sampleHouseRow(std::int64_t n) {
    static const char* const styles[] = {"H", "C", "M"};
    static const char* const lots[] = {"T", "S", "L"};
    const std::int64_t floorArea = 800 + (n * 37) % 3000;
    return {n,
            std::int64_t{10 + (n * 7) % 600},
            std::int64_t{90 + (n * 13) % 600},
            std::string(styles[n % 3]),
            CurrencyTicks{(50'000 + floorArea * 100) * 10'000},
            std::int64_t{1 + n % 5},
            std::int64_t{1 + n % 3},
            std::int64_t{n % 2},
            n % 2 == 0,
            n % 3 == 0,
            floorArea,
            std::int64_t{1980 + n % 26},
            std::string(lots[(n / 3) % 3])};
}

TableData sampleHousesTable(int count) {
    TableData table = housesTable();
    table.rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int n = 1; n <= count; ++n)
        table.rows.push_back(sampleHouseRow(n));
    return table;
}

} // namespace housedb
