#pragma once

#include "app/data/houserecord.h"
#include "platform/runtime/variant.h"

#include <array>
#include <string>

namespace brellix {

// A column of Houses as the loader reads it: its name, what a row must hold there, and the conversion
// into its field.
struct HouseColumn {
    const char* name;
    const char* need;
    void (*store)(const platform::Variant& value, HouseRecord& house);
};

// The twelve columns in the order the loader reads them.
extern const std::array<HouseColumn, 12> houseColumnsInReadOrder;

// Converts value into its field of house. Throws RuntimeError of the conversion's kind whose message
// names the value and, for Null, what the row needs instead.
void storeColumn(const HouseColumn& column, const platform::Variant& value, HouseRecord& house);

// "housedata.mdb, row 17, column LotSize: " or, without a column, "housedata.mdb, row 17: ".
std::string rowContext(const std::string& fileName, int row, const char* column = nullptr);

} // namespace brellix
