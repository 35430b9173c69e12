#include "app/query/filterrules.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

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
    hiddenTraits = kUnfitTraits;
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

constexpr std::size_t N = kPackedNumberCount;

// One run of houses as a pass reads it: every packed number with its least value, the packed numbers
// whose interval has an upper end (U of them) with their most, and the traits.
template <std::size_t U> struct Run {
    const int16_t* numbers[N];
    int16_t least[N];
    const int16_t* bounded[U > 0 ? U : 1];
    int16_t most[U > 0 ? U : 1];
    const uint16_t* traits;
    uint16_t hidden;
};

// Every test of house i of the run, without branches: the compiler unrolls the folds over the known
// numbers of columns into one vector loop.
template <std::size_t U, std::size_t... S, std::size_t... T>
inline bool passes(const Run<U>& r, int i, std::index_sequence<S...>, std::index_sequence<T...>) {
    return ((r.numbers[S][i] >= r.least[S]) & ... & true) & ((r.bounded[T][i] <= r.most[T]) & ... & true) &
           ((r.traits[i] & r.hidden) == 0);
}

// What a run writes for each house: nothing (a count only), its Visible into an array, or into an
// array whose old flags it compares (1: changed).
struct CountOnly {
    uint8_t operator()(int, uint8_t) const { return 0; }
};
struct IntoArray {
    uint8_t* visible;
    uint8_t operator()(int i, uint8_t passes) const {
        visible[i] = passes;
        return 0;
    }
};
struct OverFlags {
    uint8_t* visible;
    uint8_t operator()(int i, uint8_t passes) const {
        const uint8_t changed = visible[i] ^ passes;
        visible[i] = passes;
        return changed;
    }
};

struct RunResult {
    int passed = 0;
    uint8_t changed = 0;
};

template <std::size_t U, class Write>
RunResult matchRun(const Run<U> r, int count, Write write) {
    int passed = 0;
    uint8_t changed = 0;
    // The Visible flags written never overlap the house columns read: without this the compiler would
    // check every pair of arrays first, more pairs than it is willing to, and run the loop one house at
    // a time.
#pragma GCC ivdep
    for (int i = 0; i < count; ++i) {
        const uint8_t p = passes(r, i, std::make_index_sequence<N>(), std::make_index_sequence<U>());
        changed |= write(i, p);
        passed += p;
    }
    return {passed, changed};
}

// The run of houses first .. first + count - 1 under bounds, with U upper ends, written by write.
template <std::size_t U, class Write>
RunResult matchWithUpperEnds(const HouseFilterColumns& houses, int first, int count, const FilterBounds& b,
                       Write write) {
    Run<U> r{};
    std::size_t u = 0;
    for (std::size_t s = 0; s < N; ++s) {
        r.numbers[s] = houses.numbers[s].data() + first;
        r.least[s] = b.least[s];
        if (b.most[s] != kMost16 && u < U) {
            r.bounded[u] = r.numbers[s];
            r.most[u++] = b.most[s];
        }
    }
    r.traits = houses.traits.data() + first;
    r.hidden = b.hiddenTraits;
    return matchRun<U>(r, count, write);
}

// A pass tests an upper end only where an interval has one, as many as the bounds have.
template <class Write, std::size_t... U>
RunResult matchAny(const HouseFilterColumns& houses, int first, int count, const FilterBounds& b, Write write,
             std::index_sequence<U...>) {
    std::size_t upper = 0;
    for (std::size_t s = 0; s < N; ++s)
        upper += b.most[s] != kMost16 ? 1 : 0;
    using Match = RunResult (*)(const HouseFilterColumns&, int, int, const FilterBounds&, Write);
    static constexpr Match matches[] = {&matchWithUpperEnds<U, Write>...};
    return matches[upper](houses, first, count, b, write);
}

template <class Write>
RunResult match(const HouseFilterColumns& houses, int first, int count, const FilterBounds& b, Write write) {
    return matchAny(houses, first, count, b, write, std::make_index_sequence<N + 1>());
}

} // namespace

int matchHouses(const HouseFilterColumns& houses, int first, int count, const FilterBounds& bounds,
                uint8_t* visible) {
    return match(houses, first, count, bounds, IntoArray{visible}).passed;
}

int countMatches(const HouseFilterColumns& houses, int first, int count, const FilterBounds& bounds) {
    return match(houses, first, count, bounds, CountOnly{}).passed;
}

VisibleMatch matchHousesInto(const HouseFilterColumns& houses, int first, int count, const FilterBounds& bounds,
                             uint8_t* visible) {
    const RunResult r = match(houses, first, count, bounds, OverFlags{visible});
    return {r.passed, r.changed != 0};
}

} // namespace brellix
