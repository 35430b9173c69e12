#include "app/data/housecolumns.h"

#include "platform/runtime/runtimeerror.h"

namespace brellix {
namespace {

using platform::Variant;

template <int16_t HouseRecord::*Field> void storeInteger(const Variant& value, HouseRecord& house) {
    house.*Field = value.toInt16();
}

template <bool HouseRecord::*Field> void storeBoolean(const Variant& value, HouseRecord& house) {
    house.*Field = value.toBoolean();
}

template <std::string HouseRecord::*Field> void storeText(const Variant& value, HouseRecord& house) {
    house.*Field = value.toText();
}

void storePrice(const Variant& value, HouseRecord& house) {
    house.AskingPrice = value.toCurrency();
}

} // namespace

const std::array<HouseColumn, 12> houseColumnsInReadOrder = {{
    {"AskingPrice", "an asking price", storePrice},
    {"Bedrooms", "a number of bedrooms", storeInteger<&HouseRecord::Bedrooms>},
    {"FloorArea", "a floor area", storeInteger<&HouseRecord::FloorArea>},
    {"FullBath", "a number of full baths", storeInteger<&HouseRecord::FullBath>},
    {"Garage", "a garage flag", storeBoolean<&HouseRecord::Garage>},
    {"HalfBath", "a number of half baths", storeInteger<&HouseRecord::HalfBath>},
    {"Style", "a style code", storeText<&HouseRecord::Style>},
    {"View", "a view flag", storeBoolean<&HouseRecord::View>},
    {"X", "an X position", storeInteger<&HouseRecord::X>},
    {"Y", "a Y position", storeInteger<&HouseRecord::Y>},
    {"YearBuilt", "a year of construction", storeInteger<&HouseRecord::YearBuilt>},
    {"LotSize", "a lot size code", storeText<&HouseRecord::LotSize>},
}};

void storeColumn(const HouseColumn& column, const Variant& value, HouseRecord& house) {
    if (value.isNull())
        throw platform::RuntimeError(platform::ErrorKind::InvalidUseOfNull,
                                     std::string("the value is Null; every row needs ") + column.need);
    column.store(value, house);
}

std::string rowContext(const std::string& fileName, int row, const char* column) {
    std::string context = fileName + ", row " + std::to_string(row);
    if (column)
        context += std::string(", column ") + column;
    return context + ": ";
}

} // namespace brellix
