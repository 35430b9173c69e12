#pragma once

#include "platform/runtime/currency.h"

#include <cstdint>
#include <optional>
#include <string>

namespace brellix {

// One house, its fields named after the columns of the table Houses (housecolumns.h describes them).
struct HouseRecord {
    int16_t X = 0;
    int16_t Y = 0;
    std::string Style;
    platform::Currency AskingPrice;
    int16_t Bedrooms = 0;
    int16_t FullBath = 0;
    int16_t HalfBath = 0;
    bool Garage = false;
    bool View = false;
    int16_t FloorArea = 0;
    int16_t YearBuilt = 0;
    std::string LotSize;
};

// The asking price in thousands, rounded halves to even; nullopt when it does not fit 16 bits.
std::optional<int16_t> priceInThousandsOf(platform::Currency askingPrice);

// AskingPrice in dollars, divided by 100000 and rounded down: the shade of the house's glyph.
// Throws RuntimeError(Overflow) when the level does not fit 16 bits (3,276,800,000 dollars or more).
int16_t priceLevelOf(const platform::Currency& askingPrice);

} // namespace brellix
