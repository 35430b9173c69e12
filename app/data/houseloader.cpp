#include "app/data/houseloader.h"

#include "app/data/housecolumns.h"
#include "app/data/mapwindowlayout.h"
#include "platform/jet/connectionstring.h"
#include "platform/jet/datacontrol.h"
#include "platform/runtime/int16.h"
#include "platform/runtime/runtimeerror.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <variant>

namespace brellix {
namespace {

using platform::RuntimeError;

// The record set's fields of the columns read, in reading order, looked up by name at the first row
// (a column missing from the table fails there, as reading it would).
using ReadFields = std::array<platform::jet::Field*, kReadColumnCount>;

// Stores a cell that holds exactly its field's type straight from its bytes, as storeColumn would
// store the Variant of that type; false for every other cell (Null, a type to convert, no value),
// which storeColumn converts or refuses with its message. Making a Variant of every cell cost more
// than reading the whole row.
struct StoreAsRead {
    const platform::jet::CellBytes& cell;
    HouseRecord& house;

    bool operator()(std::monostate) const { return false; }
    bool operator()(int16_t HouseRecord::*field) const {
        return take(platform::VariantType::Integer, house.*field);
    }
    bool operator()(platform::Currency HouseRecord::*field) const {
        int64_t ticks = 0;
        if (!take(platform::VariantType::Currency, ticks))
            return false;
        house.*field = platform::Currency::fromTicks(ticks);
        return true;
    }
    bool operator()(bool HouseRecord::*field) const {
        uint8_t flag = 0;
        if (!take(platform::VariantType::Boolean, flag))
            return false;
        house.*field = flag != 0;
        return true;
    }
    bool operator()(std::string HouseRecord::*field) const {
        if (cell.type != platform::VariantType::String)
            return false;
        // Made and moved in: a code of a letter is then built inline, where assign takes the general
        // replace of a string's part.
        house.*field = std::string(cell.bytes);
        return true;
    }

    template <typename T> bool take(platform::VariantType type, T& value) const {
        if (cell.type != type || cell.bytes.size() != sizeof(T))
            return false;
        std::memcpy(&value, cell.bytes.data(), sizeof(T));
        return true;
    }
};

// Column K of the read order, its field known when compiling: no visit of the field per cell.
template <std::size_t K>
void readColumn(platform::jet::Recordset& houses, ReadFields& fields, HouseRecord& house,
                const std::string& fileName, int row) {
    constexpr const HouseColumn& column = *houseColumnsInReadOrder[K];
    try {
        if (!fields[K])
            fields[K] = &houses.fields(column.name);
        if (!StoreAsRead{fields[K]->bytes(), house}(std::get<column.field.index()>(column.field)))
            storeColumn(column, fields[K]->value(), house);
    } catch (const RuntimeError& error) {
        throw RuntimeError(error.kind(), rowContext(fileName, row, column.name) + error.what());
    }
}

void readRow(platform::jet::Recordset& houses, ReadFields& fields, HouseRecord& house,
             const std::string& fileName, int row) {
    [&]<std::size_t... K>(std::index_sequence<K...>) {
        (readColumn<K>(houses, fields, house, fileName, row), ...);
    }
    (std::make_index_sequence<kReadColumnCount>());
}

} // namespace

std::string houseConnectionString(const std::filesystem::path& applicationFolder) {
    return platform::jet::ConnectionString::forJetDatabase((applicationFolder / "housedata.mdb").string())
        .toString();
}

void useHouseTable(platform::jet::DataControl& control, const std::string& connectionString) {
    control.setConnectionString(connectionString);
    control.setRecordSource("select * from Houses");
    control.setMaxRecords(houseRowLimit);
}

void readHouses(platform::jet::Recordset& houses, HouseTable& table, const std::string& fileName,
                const HouseRowHook& hook) {
    table.houses.clear();
    table.filterFields.clear();
    table.outOfSight.clear();
    table.houseCount = 0;
    // Room for every row at once: grown row by row, the records would be copied again and again, and
    // the largest table would briefly take half as much memory again.
    const std::size_t rows = std::min(houses.expectedRowCount(), houseRowLimit);
    table.houses.reserve(rows + 1);
    table.filterFields.reserve(rows + 1);
    ReadFields fields{};
    for (int row = 1; !houses.eof(); ++row) {
        try {
            table.houseCount = platform::add16(table.houseCount, 1);
        } catch (const RuntimeError& error) {
            throw RuntimeError(error.kind(), rowContext(fileName, row) +
                                                 "the table holds more than 32767 houses; " + error.what());
        }
        table.houses.resize(static_cast<size_t>(table.houseCount) + 1);
        HouseRecord& house = table.houses[static_cast<size_t>(table.houseCount)];
        readRow(houses, fields, house, fileName, row);
        if (row == 1)
            table.filterFields.append({}); // element 0, as in houses
        table.filterFields.append(filterFieldsOf(house));
        if (!glyphInSight(house.X, house.Y))
            table.outOfSight.push_back(table.houseCount);
        if (hook) {
            try {
                hook(table.houseCount, house);
            } catch (const RuntimeError& error) {
                throw RuntimeError(error.kind(), rowContext(fileName, row) + error.what());
            }
        }
        houses.moveNext();
    }
}

void loadHouses(const std::string& mdbPath, HouseTable& table, const HouseRowHook& hook) {
    platform::jet::DataControl control;
    useHouseTable(control, platform::jet::ConnectionString::forJetDatabase(mdbPath).toString());
    readHouses(control.recordset(), table, std::filesystem::path(mdbPath).filename().string(), hook);
}

} // namespace brellix
