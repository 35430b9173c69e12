#pragma once

#include "app/data/housecheck.h"
#include "app/data/houserecord.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace brellix {

// Where a house on the map lies out of a user's sight (see mapSight()), its glyph centred under the
// Details panel or beyond the width or height the map box shows. A house off the map picture is not
// named here.
std::vector<SurprisingValue> hiddenPlaceOf(const HouseRecord& house);

// How many of the houses marked in shown (shown[k] stands for houses[first + k]) have their glyph's
// centre out of sight.
int countOutOfSight(const std::vector<HouseRecord>& houses, std::size_t first,
                    std::span<const std::uint8_t> shown);

} // namespace brellix
