#include "app/query/filterrules.h"

#include <algorithm>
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

bool priceAtLeast(int64_t ticks, int thousands) {
    const std::optional<int16_t> price = priceInThousands(platform::Currency::fromTicks(ticks));
    return price ? *price >= thousands : ticks > 0;
}

bool priceAbove(int64_t ticks, int thousands) {
    const std::optional<int16_t> price = priceInThousands(platform::Currency::fromTicks(ticks));
    return price ? *price > thousands : ticks > 0;
}

// The least ticks in [low, high] for which holds is true, high + 1 when none; holds is monotonic.
template <class Holds> int64_t firstTicks(int64_t low, int64_t high, Holds holds) {
    while (low <= high) {
        const int64_t middle = low + (high - low) / 2;
        if (holds(middle))
            high = middle - 1;
        else
            low = middle + 1;
    }
    return low;
}

// The least ticks whose price in thousands is known and above (or at least) thousands; a price
// without one that is too high counts as above everything. Searched near where the rounding
// turns, and over every price when the guess does not bracket it.
template <class Holds> int64_t firstTicksNear(int thousands, Holds holds) {
    constexpr int64_t kTicksPerThousand = 1000 * platform::Currency::ticksPerUnit;
    constexpr int64_t kReach = int64_t(1) << 20;
    const int64_t guess = int64_t(thousands) * kTicksPerThousand;
    const int64_t low = guess - kTicksPerThousand - kReach;
    const int64_t high = guess + kTicksPerThousand + kReach;
    if (!holds(low) && holds(high))
        return firstTicks(low, high, holds);
    return firstTicks(std::numeric_limits<int64_t>::min() / 2, std::numeric_limits<int64_t>::max() / 2,
                      holds);
}

int64_t lowestPricedTicks() {
    static const int64_t ticks = firstTicksNear(std::numeric_limits<int16_t>::min(), [](int64_t t) {
        return priceInThousands(platform::Currency::fromTicks(t)).has_value() || t > 0;
    });
    return ticks;
}

int64_t highestPricedTicks() {
    static const int64_t ticks =
        firstTicksNear(std::numeric_limits<int16_t>::max(), [](int64_t t) { return priceAbove(t, 32767); }) -
        1;
    return ticks;
}

} // namespace

FilterBounds boundsOf(const FilterControlsState& c) {
    FilterBounds b;
    b.leastYearBuilt = c.leastYearBuilt;
    b.leastHalfBaths = c.leastHalfBaths;
    b.leastFullBaths = c.leastFullBaths;
    b.leastBedrooms = c.leastBedrooms;
    b.floorAreaLeft = c.floorAreaLeft;
    b.floorAreaRight = c.floorAreaRight;
    b.leastPriceTicks =
        std::max(lowestPricedTicks(),
                 firstTicksNear(c.priceLeft, [&](int64_t t) { return priceAtLeast(t, c.priceLeft); }));
    b.mostPriceTicks =
        std::min(highestPricedTicks(),
                 firstTicksNear(c.priceRight, [&](int64_t t) { return priceAbove(t, c.priceRight); }) - 1);
    b.hideHouse = !c.admitHouse;
    b.hideMobile = !c.admitMobile;
    b.hideCondo = !c.admitCondo;
    b.hideTiny = !c.admitTiny;
    b.hideStandard = !c.admitStandard;
    b.hideLarge = !c.admitLarge;
    b.garageYes = c.garageYes;
    b.garageNo = c.garageNo;
    b.viewYes = c.viewYes;
    b.viewNo = c.viewNo;
    return b;
}

bool passesFilters(const HouseRecord& house, const FilterControlsState& controls) {
    return passesBounds(house, boundsOf(controls));
}

} // namespace brellix
