/*
 * Finds houses whose glyphs a user cannot see properly, and counts how many of a list of such
 * houses are marked as shown. Both functions just compute from their arguments.
 */
#include "app/data/hiddenhouses.h"

#include "app/data/mapwindowlayout.h"

#include <string>

namespace brellix {

std::vector<SurprisingValue> hiddenPlaceOf(const HouseRecord& house) {
    std::vector<SurprisingValue> found;
    // A house off the map gives an empty result; surprisesOf() reports it in its own words.
    if (house.X < 0 || house.X >= kMapWidth || house.Y < 0 || house.Y >= kMapHeight)
        return found;
    constexpr MapSight sight = mapSight();
    const MapPixel centre = glyphCentre(house.X, house.Y);
    const std::string glyph = "the house's glyph is centred at ";
    if (centre.y < sight.top)
        found.push_back({"Y", std::to_string(house.Y),
                         glyph + "Y " + std::to_string(centre.y) +
                             ", under the Details panel, which covers the map "
                             "above Y " +
                             std::to_string(sight.top) + ", so at most half of it shows"});
    // The right and bottom limits are exclusive, hence >= here and "- 1" in the text, while a
    // centre exactly on sight.top still counts as visible.
    if (centre.x >= sight.right)
        found.push_back({"X", std::to_string(house.X),
                         glyph + "X " + std::to_string(centre.x) +
                             ", beyond the map box, which shows X 0 to " + std::to_string(sight.right - 1) +
                             " of the map, so at most half of it shows"});
    if (centre.y >= sight.bottom)
        found.push_back({"Y", std::to_string(house.Y),
                         glyph + "Y " + std::to_string(centre.y) +
                             ", beyond the map box, which shows Y 0 to " + std::to_string(sight.bottom - 1) +
                             " of the map, so at most half of it shows"});
    return found;
}

int countOutOfSight(const std::vector<std::int16_t>& outOfSight, std::size_t first,
                    std::span<const std::uint8_t> shown) {
    int hidden = 0;
    for (const std::int16_t index : outOfSight) {
        // With first 10 and five entries in shown, index 12 reads shown[2], and index 15 gives 5
        // and is not counted.
        const std::size_t k = std::size_t(index) - first;
        hidden += k < shown.size() && shown[k] ? 1 : 0; // an index before first wraps past the end
    }
    return hidden;
}

} // namespace brellix
