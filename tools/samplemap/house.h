#pragma once

namespace brellix::samplemap {

// One generated house for sale; the fields and their order follow the house table's columns.
struct House {
    int x = 0;
    int y = 0;
    char style = 'H';    // 'H' house, 'C' condo, 'M' mobile
    int askingPrice = 0; // whole dollars
    int bedrooms = 0;
    int fullBath = 0;
    int halfBath = 0;
    bool garage = false;
    bool view = false;
    int floorArea = 0; // square feet
    int yearBuilt = 0;
    char lotSize = 'S'; // 'T' tiny, 'S' standard, 'L' large

    bool operator==(const House&) const = default;
};

} // namespace brellix::samplemap
