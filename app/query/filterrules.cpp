#include "app/query/filterrules.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace brellix {

namespace {

// A house field of 16 bits is at least value exactly when it is at least this bound; nullopt when
// no field can be.
std::optional<int16_t> leastField(int32_t value) {
    if (value > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(std::max<int32_t>(value, std::numeric_limits<int16_t>::min()));
}

} // namespace

FilterBounds boundsOf(const FilterControlsState& c) {
    FilterBounds b;
    const std::optional<int16_t> thresholds[] = {leastField(c.leastYearBuilt), leastField(c.leastHalfBaths),
                                                 leastField(c.leastFullBaths), leastField(c.leastBedrooms)};
    b.leastYearBuilt = thresholds[0].value_or(0);
    b.leastHalfBaths = thresholds[1].value_or(0);
    b.leastFullBaths = thresholds[2].value_or(0);
    b.leastBedrooms = thresholds[3].value_or(0);
    b.floorAreaLeft = c.floorAreaLeft;
    b.floorAreaRight = c.floorAreaRight;
    b.priceLeft = c.priceLeft;
    b.priceRight = c.priceRight;
    uint16_t hidden = kUnpriced;
    const std::pair<bool, HouseTrait> hides[] = {
        {!c.admitHouse, kStyleHouse}, {!c.admitCondo, kStyleCondo},     {!c.admitMobile, kStyleMobile},
        {!c.admitTiny, kLotTiny},     {!c.admitStandard, kLotStandard}, {!c.admitLarge, kLotLarge},
        {c.garageNo, kWithGarage},    {c.garageYes, kWithoutGarage},    {c.viewNo, kWithView},
        {c.viewYes, kWithoutView}};
    for (const auto& [hide, trait] : hides)
        if (hide)
            hidden |= trait;
    // Every house has one of the two garage traits.
    for (const std::optional<int16_t>& threshold : thresholds)
        if (!threshold)
            hidden |= kWithGarage | kWithoutGarage;
    b.hiddenTraits = hidden;
    return b;
}

int matchHouses(const HouseFilterColumns& houses, int first, int count, const FilterBounds& bounds,
                uint8_t* visible) {
    const FilterBounds b = bounds;
    const int16_t* yearBuilt = houses.yearBuilt.data() + first;
    const int16_t* halfBath = houses.halfBath.data() + first;
    const int16_t* fullBath = houses.fullBath.data() + first;
    const int16_t* bedrooms = houses.bedrooms.data() + first;
    const int16_t* floorArea = houses.floorArea.data() + first;
    const int16_t* price = houses.priceThousands.data() + first;
    const uint16_t* traits = houses.traits.data() + first;
    for (int i = 0; i < count; ++i)
        visible[i] = passesBounds(yearBuilt[i], halfBath[i], fullBath[i], bedrooms[i], floorArea[i], price[i],
                                  traits[i], b)
                         ? 1
                         : 0;
    // Counted in a pass of its own: the loop above stays as it was, and this one is vector code too.
    int passed = 0;
    for (int i = 0; i < count; ++i)
        passed += visible[i];
    return passed;
}

} // namespace brellix
