#include "app/data/housecheck.h"

#include "app/data/housecolumns.h"
#include "platform/jet/connectionstring.h"
#include "platform/jet/datacontrol.h"
#include "platform/runtime/runtimeerror.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace brellix {
namespace {

using platform::RuntimeError;

void checkRow(platform::jet::Recordset& houses, int row, std::vector<RejectedRow>& rejected) {
    if (row > std::numeric_limits<int16_t>::max())
        rejected.push_back(
            {row, "", "", "the table holds more than 32767 houses; the house count overflows here"});
    HouseRecord house;
    for (const HouseColumn& column : houseColumnsInReadOrder) {
        const platform::Variant& value = houses.fields(column.name).value();
        try {
            storeColumn(column, value, house);
            // The window derives the glyph's price level while loading; a level beyond 16 bits fails there.
            if (std::string_view(column.name) == "AskingPrice")
                priceLevelOf(house.AskingPrice);
        } catch (const RuntimeError& error) {
            rejected.push_back({row, column.name, value.describe(), error.what()});
        }
    }
}

} // namespace

std::vector<RejectedRow> findRejectedRows(const std::string& mdbPath) {
    platform::jet::DataControl control;
    control.setConnectionString(platform::jet::ConnectionString::forJetDatabase(mdbPath).toString());
    control.setRecordSource("select * from Houses");
    platform::jet::Recordset& houses = control.recordset();
    std::vector<RejectedRow> rejected;
    for (int row = 1; !houses.eof(); ++row) {
        checkRow(houses, row, rejected);
        houses.moveNext();
    }
    return rejected;
}

} // namespace brellix
