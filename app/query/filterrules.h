#pragma once

#include "app/data/houserecord.h"

#include <cstdint>
#include <optional>

namespace brellix {

// The filter controls as they stand when a pass starts. Nothing changes the controls during a pass,
// so reading them once per pass is the same as reading them for every house; nothing survives the pass.
struct FilterControlsState {
    int32_t leastYearBuilt = 0;
    int32_t leastHalfBaths = 0;
    int32_t leastFullBaths = 0;
    int32_t leastBedrooms = 0;
    int16_t floorAreaLeft = 0;
    int16_t floorAreaRight = 0;
    int16_t priceLeft = 0;
    int16_t priceRight = 0;
    bool admitHouse = true;  // chkStyle(0)
    bool admitMobile = true; // chkStyle(1)
    bool admitCondo = true;  // chkStyle(2)
    bool admitTiny = true;
    bool admitStandard = true;
    bool admitLarge = true;
    bool garageYes = false;
    bool garageNo = false;
    bool viewYes = false;
    bool viewNo = false;
};

// The asking price in thousands, rounded halves to even; nullopt when it does not fit 16 bits,
// which no interval of the price slider can hold.
std::optional<int16_t> priceInThousands(platform::Currency askingPrice);

// Whether the house passes every test: thresholds and intervals (inclusive), style, lot size,
// garage and view. Codes are compared as whole strings, case-sensitively.
bool passesFilters(const HouseRecord& house, const FilterControlsState& controls);

} // namespace brellix
