#include "app/data/hiddenhouses.h"

#include "app/data/mapwindowlayout.h"

#include <string>

namespace brellix {

std::vector<SurprisingValue> hiddenPlaceOf(const HouseRecord& house) {
    std::vector<SurprisingValue> found;
    if (house.X < 0 || house.X >= kMapWidth || house.Y < 0 || house.Y >= kMapHeight)
        return found;
    constexpr MapSight sight = mapSight();
    if (house.Y < sight.top)
        found.push_back({"Y", std::to_string(house.Y),
                         "the Details panel covers the map above Y " + std::to_string(sight.top) +
                             ", so the window can never show this house"});
    if (house.X >= sight.right)
        found.push_back({"X", std::to_string(house.X),
                         "the map box shows X 0 to " + std::to_string(sight.right - 1) +
                             " of the map, so the window can never show this house"});
    if (house.Y >= sight.bottom)
        found.push_back({"Y", std::to_string(house.Y),
                         "the map box shows Y 0 to " + std::to_string(sight.bottom - 1) +
                             " of the map, so the window can never show this house"});
    return found;
}

int countOutOfSight(const std::vector<HouseRecord>& houses, std::size_t first,
                    const std::vector<std::uint8_t>& shown) {
    int hidden = 0;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const HouseRecord& house = houses[first + k];
        hidden += shown[k] && !inSight(house.X, house.Y) ? 1 : 0;
    }
    return hidden;
}

} // namespace brellix
