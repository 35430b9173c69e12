#pragma once

#include "app/data/houserecord.h"

#include <array>

namespace brellix {

// Which "Show" boxes are in state 1, in the order Bedrooms, Full Baths, Half Baths, Lot Size, Floor Area.
using ShowBoxes = std::array<bool, 5>;

// The glyph size that encodes the checked attributes: the mean of their terms divided by 4,
// or 1 when no box is checked.
double symbolSizeOf(const HouseRecord& house, const ShowBoxes& boxes);

} // namespace brellix
