#pragma once

#include "app/data/houserecord.h"

#include <cstdint>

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

// The controls of one pass in the form the packed fields of a house are tested against, with the
// same results: the 32-bit track-bar values held at the 16-bit edge (a value above it passes no house,
// so it hides every house through the traits), and every code, flag and missing price to hide as one
// mask of traits. Built once per pass; nothing of it outlives the pass.
struct FilterBounds {
    int16_t leastYearBuilt = 0;
    int16_t leastHalfBaths = 0;
    int16_t leastFullBaths = 0;
    int16_t leastBedrooms = 0;
    int16_t floorAreaLeft = 0;
    int16_t floorAreaRight = 0;
    int16_t priceLeft = 0;
    int16_t priceRight = 0;
    uint16_t hiddenTraits = 0;
};

FilterBounds boundsOf(const FilterControlsState& controls);

// Whether a house passes every test of a pass: thresholds and intervals (inclusive), style, lot size,
// garage and view, read from its packed fields. Every test is evaluated, without branches, so that a
// loop over many houses runs as vector code.
inline bool passesBounds(int16_t yearBuilt, int16_t halfBath, int16_t fullBath, int16_t bedrooms,
                         int16_t floorArea, int16_t priceThousands, uint16_t traits, const FilterBounds& b) {
    return (yearBuilt >= b.leastYearBuilt) & (halfBath >= b.leastHalfBaths) & (fullBath >= b.leastFullBaths) &
           (bedrooms >= b.leastBedrooms) & (floorArea <= b.floorAreaRight) & (floorArea >= b.floorAreaLeft) &
           (priceThousands <= b.priceRight) & (priceThousands >= b.priceLeft) &
           ((traits & b.hiddenTraits) == 0);
}

// Visible of houses first .. first + count - 1, one byte each, into visible; returns how many pass.
int matchHouses(const HouseFilterColumns& houses, int first, int count, const FilterBounds& bounds,
                uint8_t* visible);

} // namespace brellix
