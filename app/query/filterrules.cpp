#include "app/query/filterrules.h"

#include <cmath>
#include <limits>

namespace brellix {

std::optional<int16_t> priceInThousands(platform::Currency askingPrice) {
    const double thousands =
        std::nearbyint(askingPrice.toDouble() / 1000.0); // the default mode: halves to even
    if (thousands < std::numeric_limits<int16_t>::min() || thousands > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(thousands);
}

namespace {

bool passesThresholds(const HouseRecord& h, const FilterControlsState& c) {
    const std::optional<int16_t> price = priceInThousands(h.AskingPrice);
    // All comparisons are evaluated; the group passes only if every one holds.
    const bool year = h.YearBuilt >= c.leastYearBuilt;
    const bool halfBaths = h.HalfBath >= c.leastHalfBaths;
    const bool fullBaths = h.FullBath >= c.leastFullBaths;
    const bool bedrooms = h.Bedrooms >= c.leastBedrooms;
    const bool floorHigh = h.FloorArea <= c.floorAreaRight;
    const bool floorLow = h.FloorArea >= c.floorAreaLeft;
    const bool priceHigh = price && *price <= c.priceRight;
    const bool priceLow = price && *price >= c.priceLeft;
    return year & halfBaths & fullBaths & bedrooms & floorHigh & floorLow & priceHigh & priceLow;
}

bool hiddenByStyle(const std::string& style, const FilterControlsState& c) {
    return (style == "M" && !c.admitMobile) || (style == "C" && !c.admitCondo) ||
           (style == "H" && !c.admitHouse);
}

bool hiddenByLotSize(const std::string& lotSize, const FilterControlsState& c) {
    return (lotSize == "S" && !c.admitStandard) || (lotSize == "T" && !c.admitTiny) ||
           (lotSize == "L" && !c.admitLarge);
}

bool hiddenByFlag(bool has, bool wantYes, bool wantNo) {
    return (has && wantNo) || (!has && wantYes);
}

} // namespace

bool passesFilters(const HouseRecord& house, const FilterControlsState& controls) {
    return passesThresholds(house, controls) && !hiddenByStyle(house.Style, controls) &&
           !hiddenByLotSize(house.LotSize, controls) &&
           !hiddenByFlag(house.Garage, controls.garageYes, controls.garageNo) &&
           !hiddenByFlag(house.View, controls.viewYes, controls.viewNo);
}

} // namespace brellix
