#include "app/data/houseloader.h"

#include "app/data/housecolumns.h"
#include "platform/jet/connectionstring.h"
#include "platform/jet/datacontrol.h"
#include "platform/runtime/int16.h"
#include "platform/runtime/runtimeerror.h"

namespace brellix {
namespace {

using platform::RuntimeError;

void readRow(platform::jet::Recordset& houses, HouseRecord& house, const std::string& fileName, int row) {
    for (const HouseColumn& column : houseColumnsInReadOrder) {
        try {
            storeColumn(column, houses.fields(column.name).value(), house);
        } catch (const RuntimeError& error) {
            throw RuntimeError(error.kind(), rowContext(fileName, row, column.name) + error.what());
        }
    }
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
    table.houseCount = 0;
    for (int row = 1; !houses.eof(); ++row) {
        try {
            table.houseCount = platform::add16(table.houseCount, 1);
        } catch (const RuntimeError& error) {
            throw RuntimeError(error.kind(), rowContext(fileName, row) +
                                                 "the table holds more than 32767 houses; " + error.what());
        }
        // resize keeps the stored records and grows the capacity geometrically, so no row copies the table.
        table.houses.resize(static_cast<size_t>(table.houseCount) + 1);
        HouseRecord& house = table.houses[static_cast<size_t>(table.houseCount)];
        readRow(houses, house, fileName, row);
        table.filterFields.resize(table.houses.size());
        table.filterFields.set(table.houses.size() - 1, filterFieldsOf(house));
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
