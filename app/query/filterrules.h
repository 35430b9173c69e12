#pragma once

#include "app/data/housetable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace brellix {

// What a filter criterion asks of its column: at least the value of a track bar, within the interval
// of a range slider, one of the codes whose check boxes are not unchecked, or yes, no or either.
enum class CriterionKind { AtLeast, Interval, CodeBoxes, YesNoEither };

// One criterion as its controls stand when a pass starts. Nothing changes the controls during a pass,
// so reading them once per pass is the same as reading them for every house.
struct CriterionState {
    std::size_t column = 0; // in houseColumns
    CriterionKind kind = CriterionKind::AtLeast;
    int32_t least = 0;                               // AtLeast: the track bar's Value
    int16_t left = 0;                                // Interval: RangeLeft
    int16_t right = 0;                               // Interval: RangeRight
    std::array<bool, 3> admitted{true, true, true}; // CodeBoxes: per code of the column, its box is not unchecked
    bool yes = false;                                // YesNoEither: Yes is selected
    bool no = false;                                 // YesNoEither: No is selected
};

// Every criterion of a pass.
struct FilterControlsState {
    std::vector<CriterionState> criteria;

    // The criterion on the named column; throws std::invalid_argument when there is none.
    CriterionState& on(std::string_view column);
};

// The controls of one pass in the form the packed fields of a house are tested against, with the same
// results: for every packed number an inclusive interval (an at-least criterion's 32-bit value held at
// the 16-bit edge; a value above it passes no house, so it hides every house through the traits), and
// every code, flag and unfit amount to hide as one mask of traits. Built once per pass; nothing of it
// outlives the pass.
struct FilterBounds {
    std::array<int16_t, kPackedNumberCount> least;
    std::array<int16_t, kPackedNumberCount> most;
    uint16_t hiddenTraits = 0;

    // Admits every number; hides every house whose amount does not fit 16 bits.
    FilterBounds();
};

// Narrows bounds by one criterion.
void narrow(FilterBounds& bounds, const CriterionState& criterion);

FilterBounds boundsOf(const FilterControlsState& controls);

// Visible of houses first .. first + count - 1, one byte each, into visible; returns how many pass. A
// house passes every interval (inclusive) and has no hidden trait; every test is evaluated without
// branches, so that the loop over the houses runs as vector code.
int matchHouses(const HouseFilterColumns& houses, int first, int count, const FilterBounds& bounds,
                uint8_t* visible);

// matchHouses into an array of flags that already hold 0 or 1 each, such as the Visible flags of a
// glyph array: how many pass, and whether any flag changed.
struct VisibleMatch {
    int passed = 0;
    bool changed = false;
};
VisibleMatch matchHousesInto(const HouseFilterColumns& houses, int first, int count, const FilterBounds& bounds,
                             uint8_t* visible);

// How many of houses first .. first + count - 1 pass, by the same tests, writing nothing.
int countMatches(const HouseFilterColumns& houses, int first, int count, const FilterBounds& bounds);

} // namespace brellix
