#pragma once

#include "app/data/housecolumns.h"
#include "platform/runtime/currency.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brellix {

// The text forms of the details panel: the platform's plain conversions, nothing of our own.
std::string integerText(int16_t value);          // "2050", "-3"
std::string priceText(platform::Currency price); // "$150000", "$149999.5"
std::string booleanText(bool value);             // "True", "False"
std::string floorAreaText(int16_t squareFeet);   // "2050 sq. ft."
std::string lotSizeText(std::string_view code);  // "Tiny", "Standard", otherwise "Large"

// The column of house as the details panel shows it: a number with the column's unit, a price, a flag,
// a code as it is or by its name.
std::string detailsText(const HouseColumn& column, const HouseRecord& house);

} // namespace brellix
