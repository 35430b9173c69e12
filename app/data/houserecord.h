#pragma once

#include "platform/runtime/currency.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brellix {

// One house, its fields named after the columns of the table Houses.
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

// What a house is, as bits: one bit per code a test compares with (a code field matches only when it
// is exactly that one-letter string), one for each side of the two flags, one for a price whose
// thousands do not fit 16 bits. A filter pass hides a house when it has a bit the controls hide.
enum HouseTrait : uint16_t {
    kStyleHouse = 1 << 0,
    kStyleCondo = 1 << 1,
    kStyleMobile = 1 << 2,
    kLotTiny = 1 << 3,
    kLotStandard = 1 << 4,
    kLotLarge = 1 << 5,
    kWithGarage = 1 << 6,
    kWithoutGarage = 1 << 7,
    kWithView = 1 << 8,
    kWithoutView = 1 << 9,
    kUnpriced = 1 << 10,
};

// The fields of a house that a filter pass reads, packed into 16 bytes so that a pass over every
// house streams a sixth of what the records take, in a form the processor tests many at a time.
struct HouseFilterFields {
    int16_t yearBuilt = 0;
    int16_t halfBath = 0;
    int16_t fullBath = 0;
    int16_t bedrooms = 0;
    int16_t floorArea = 0;
    int16_t priceThousands = 0; // priceInThousandsOf(AskingPrice), 0 for a kUnpriced house
    uint16_t traits = 0;
    int16_t unused = 0;
};

// The asking price in thousands, rounded halves to even; nullopt when it does not fit 16 bits.
std::optional<int16_t> priceInThousandsOf(platform::Currency askingPrice);

HouseFilterFields filterFieldsOf(const HouseRecord& house);

// HouseFilterFields of every house, one array per field, element i for house i: a filter pass reads
// each field of many houses in one vector instruction.
struct HouseFilterColumns {
    std::vector<int16_t> yearBuilt;
    std::vector<int16_t> halfBath;
    std::vector<int16_t> fullBath;
    std::vector<int16_t> bedrooms;
    std::vector<int16_t> floorArea;
    std::vector<int16_t> priceThousands;
    std::vector<uint16_t> traits;

    void clear() { resize(0); }
    void resize(std::size_t size);
    void set(std::size_t index, const HouseFilterFields& fields);
};

// Every house of the database; house i is houses[i] for i from 1 to houseCount, element 0 is unused.
// Before loading, houses has no elements at all. filterFields holds filterFieldsOf(houses[i]) at i,
// stored by the loader beside each record.
struct HouseTable {
    std::vector<HouseRecord> houses;
    HouseFilterColumns filterFields;
    int16_t houseCount = 0;
};

// AskingPrice in dollars, divided by 100000 and rounded down: the shade of the house's glyph.
// Throws RuntimeError(Overflow) when the level does not fit 16 bits (3,276,800,000 dollars or more).
int16_t priceLevelOf(const platform::Currency& askingPrice);

} // namespace brellix
