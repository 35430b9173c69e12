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

// How many of the houses listed in outOfSight (see HouseTable) are marked in shown, where shown[k]
// stands for house first + k.
int countOutOfSight(const std::vector<std::int16_t>& outOfSight, std::size_t first,
                    std::span<const std::uint8_t> shown);

} // namespace brellix
