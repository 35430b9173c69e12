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

// The controls of one pass in the form the tests of every house read cheapest, with the same results:
// the price interval as bounds on the asking price itself (its price in thousands never falls as
// the price grows, and a price without one lies beyond either end), the codes as the one character
// that can match them. Built once per pass; nothing of it outlives the pass.
struct FilterBounds {
    int32_t leastYearBuilt = 0;
    int32_t leastHalfBaths = 0;
    int32_t leastFullBaths = 0;
    int32_t leastBedrooms = 0;
    int16_t floorAreaLeft = 0;
    int16_t floorAreaRight = 0;
    int64_t leastPriceTicks = 0; // the asking prices, in currency ticks, that pass the price test
    int64_t mostPriceTicks = -1;
    bool hideHouse = false; // Style "H"
    bool hideMobile = false;
    bool hideCondo = false;
    bool hideTiny = false; // LotSize "T"
    bool hideStandard = false;
    bool hideLarge = false;
    bool garageYes = false;
    bool garageNo = false;
    bool viewYes = false;
    bool viewNo = false;
};

FilterBounds boundsOf(const FilterControlsState& controls);

// The character a one-letter code field holds, 0 for any other length: equal to a code's letter
// exactly when the whole string equals the code.
inline char codeOf(const std::string& field) {
    return field.size() == 1 ? field[0] : '\0';
}

// passesFilters for a pass's bounds; every test is evaluated, without branches.
inline bool passesBounds(const HouseRecord& h, const FilterBounds& b) {
    const int64_t ticks = h.AskingPrice.ticks();
    const bool thresholds = (h.YearBuilt >= b.leastYearBuilt) & (h.HalfBath >= b.leastHalfBaths) &
                            (h.FullBath >= b.leastFullBaths) & (h.Bedrooms >= b.leastBedrooms) &
                            (h.FloorArea <= b.floorAreaRight) & (h.FloorArea >= b.floorAreaLeft) &
                            (ticks <= b.mostPriceTicks) & (ticks >= b.leastPriceTicks);
    const char style = codeOf(h.Style);
    const char lot = codeOf(h.LotSize);
    const bool hidden = ((style == 'M') & b.hideMobile) | ((style == 'C') & b.hideCondo) |
                        ((style == 'H') & b.hideHouse) | ((lot == 'S') & b.hideStandard) |
                        ((lot == 'T') & b.hideTiny) | ((lot == 'L') & b.hideLarge) | (h.Garage & b.garageNo) |
                        (!h.Garage & b.garageYes) | (!h.View & b.viewYes) | (h.View & b.viewNo);
    return thresholds & !hidden;
}

// Whether the house passes every test: thresholds and intervals (inclusive), style, lot size,
// garage and view. Codes are compared as whole strings, case-sensitively.
bool passesFilters(const HouseRecord& house, const FilterControlsState& controls);

} // namespace brellix
