#include "app/query/filterrules.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <string_view>

namespace brellix {

namespace {

constexpr int16_t kLeast16 = std::numeric_limits<int16_t>::min();
constexpr int16_t kMost16 = std::numeric_limits<int16_t>::max();

std::size_t slotOf(const CriterionState& criterion) {
    return std::size_t(kPackedSlot[criterion.column]);
}

void requireAtLeast(FilterBounds& b, std::size_t slot, int32_t value) {
    if (value > kMost16) { // no 16-bit field is that large: an interval that holds nothing
        b.least[slot] = kMost16;
        b.most[slot] = kLeast16;
        return;
    }
    b.least[slot] = std::max(b.least[slot], static_cast<int16_t>(std::max<int32_t>(value, kLeast16)));
}

void requireInterval(FilterBounds& b, std::size_t slot, int16_t left, int16_t right) {
    b.least[slot] = std::max(b.least[slot], left);
    b.most[slot] = std::min(b.most[slot], right);
}

void admitCodes(FilterBounds& b, const CriterionState& c) {
    const std::string_view codes = houseColumns[c.column].codes;
    for (std::size_t k = 0; k < codes.size() && k < c.admitted.size(); ++k)
        if (!c.admitted[k])
            b.hiddenTraits |= codeTrait(c.column, k);
}

void requireFlag(FilterBounds& b, const CriterionState& c) {
    if (c.yes)
        b.hiddenTraits |= flagTrait(c.column, false);
    if (c.no)
        b.hiddenTraits |= flagTrait(c.column, true);
}

} // namespace

CriterionState& FilterControlsState::on(std::string_view column) {
    for (CriterionState& c : criteria)
        if (houseColumns[c.column].name == column)
            return c;
    throw std::invalid_argument("no criterion on the column " + std::string(column));
}

FilterBounds::FilterBounds() {
    least.fill(kLeast16);
    most.fill(kMost16);
    for (std::size_t i = 0; i < houseColumns.size(); ++i)
        if (houseColumns[i].packing == FilterPacking::Thousands)
            hiddenTraits |= unfitTrait(i);
}

void narrow(FilterBounds& bounds, const CriterionState& c) {
    switch (c.kind) {
    case CriterionKind::AtLeast:
        return requireAtLeast(bounds, slotOf(c), c.least);
    case CriterionKind::Interval:
        return requireInterval(bounds, slotOf(c), c.left, c.right);
    case CriterionKind::CodeBoxes:
        return admitCodes(bounds, c);
    case CriterionKind::YesNoEither:
        return requireFlag(bounds, c);
    }
}

FilterBounds boundsOf(const FilterControlsState& controls) {
    FilterBounds bounds;
    for (const CriterionState& c : controls.criteria)
        narrow(bounds, c);
    return bounds;
}

namespace {

// The pass over one run with the number of packed columns known, so that the compiler unrolls the
// tests into one vector loop; the count is summed in the same loop.
template <std::size_t... S>
int matchRun(const HouseFilterColumns& houses, int first, int count, const FilterBounds& bounds,
             uint8_t* visible, std::index_sequence<S...>) {
    const int16_t* const numbers[] = {(houses.numbers[S].data() + first)...};
    const int16_t least[] = {bounds.least[S]...};
    const int16_t most[] = {bounds.most[S]...};
    const uint16_t* traits = houses.traits.data() + first;
    const uint16_t hidden = bounds.hiddenTraits;
    int passed = 0;
    for (int i = 0; i < count; ++i) {
        const bool passes =
            (((numbers[S][i] >= least[S]) & (numbers[S][i] <= most[S])) & ...) & ((traits[i] & hidden) == 0);
        visible[i] = passes;
        passed += passes;
    }
    return passed;
}

} // namespace

int matchHouses(const HouseFilterColumns& houses, int first, int count, const FilterBounds& bounds,
                uint8_t* visible) {
    return matchRun(houses, first, count, bounds, visible, std::make_index_sequence<kPackedNumberCount>());
}

} // namespace brellix
