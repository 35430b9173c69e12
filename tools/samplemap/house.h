#pragma once

#include <string_view>
#include <vector>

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
    // The values of the house columns the generator has no model for, in the order of the table:
    // each drawn from the column's sample range (for a code column, the place of its code).
    std::vector<int> drawn;

    bool operator==(const House&) const = default;
};

// Whether the column is one of the fields above, which the generator models.
constexpr bool isModelled(std::string_view column) {
    for (std::string_view name : {"X", "Y", "Style", "AskingPrice", "Bedrooms", "FullBath", "HalfBath", "Garage",
                                  "View", "FloorArea", "YearBuilt", "LotSize"})
        if (name == column)
            return true;
    return false;
}

} // namespace brellix::samplemap
