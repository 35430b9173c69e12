#pragma once

#include "app/data/housetable.h"

#include <array>
#include <cstddef>
#include <span>

namespace brellix {

// Which "Show" boxes are in state 1, in the order Bedrooms, Full Baths, Half Baths, Lot Size, Floor Area.
using ShowBoxes = std::array<bool, 5>;

// The boxes of one pass with their weight (1 / 4 / number checked; 0 when none is checked).
struct SizeRule {
    ShowBoxes boxes{};
    double weight = 0;
};
SizeRule sizeRuleOf(const ShowBoxes& boxes);

// The glyph size of house i that encodes the checked attributes, read from its packed fields: the
// mean of their terms divided by 4, or 1 when no box is checked.
double symbolSizeOf(const HouseFilterColumns& houses, std::size_t i, const SizeRule& rule);
// symbolSizeOf(houses, first + k, rule) into into[k] for every k: a column at a time, the same sums
// in the same order.
void symbolSizesOf(const HouseFilterColumns& houses, std::size_t first, std::span<double> into,
                   const SizeRule& rule);

} // namespace brellix
