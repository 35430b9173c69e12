/*
 * Builds the grid's caption line from the column table, converts one database value into a record
 * field, and words the place of an error. Values the loader cannot copy straight from a cell's
 * bytes come through storeColumn, where the type of the column's field picks the conversion.
 */
#include "app/data/housecolumns.h"

#include "platform/runtime/runtimeerror.h"

namespace brellix {
namespace {

using platform::Variant;

struct Store {
    const Variant& value;
    HouseRecord& house;

    // The counter column names no field, so a value for it is dropped.
    void operator()(std::monostate) const {}
    void operator()(int16_t HouseRecord::*field) const { house.*field = value.toInt16(); }
    void operator()(platform::Currency HouseRecord::*field) const { house.*field = value.toCurrency(); }
    void operator()(bool HouseRecord::*field) const { house.*field = value.toBoolean(); }
    void operator()(std::string HouseRecord::*field) const { house.*field = value.toText(); }
};

} // namespace

std::string gridFormatString() {
    std::string format;
    for (const HouseColumn& column : houseColumns)
        format += std::string(format.empty() ? "" : " | ") + column.gridCaption;
    return format;
}

void storeColumn(const HouseColumn& column, const Variant& value, HouseRecord& house) {
    // Tested before the visit, so a Null reaches no conversion and house stays unchanged.
    if (value.isNull())
        throw platform::RuntimeError(platform::ErrorKind::InvalidUseOfNull,
                                     std::string("the value is Null; every row needs ") + column.need);
    std::visit(Store{value, house}, column.field);
}

std::string rowContext(const std::string& fileName, int row, const char* column) {
    std::string context = fileName + ", row " + std::to_string(row);
    if (column)
        context += std::string(", column ") + column;
    return context + ": ";
}

} // namespace brellix
