#include "app/query/filterrules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Eight houses' 16-bit fields in one vector register, sixteen houses' flags in another; plain GCC
// vector types, so that the loop is vector code on every processor the compiler knows.
using Lanes16 = std::int16_t __attribute__((vector_size(16)));
using Unsigned16 = std::uint16_t __attribute__((vector_size(16)));
using Lanes8 = std::int8_t __attribute__((vector_size(16)));
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
constexpr int kStep = 16;

template <class Vector> Vector loadAt(const void* from) {
    Vector v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

// Both ends of an interval in one subtraction and one signed comparison: least <= x <= most exactly
// when x - least, unsigned, is at most most - least, and moving both sides by 2^15 turns that
// unsigned comparison into the signed one every processor has. Needs least <= most.
struct Interval {
    std::uint16_t from; // least moved by 2^15
    std::int16_t width; // most - least moved by 2^15

    static Interval of(std::int16_t least, std::int16_t most) {
        return {std::uint16_t(std::uint16_t(least) ^ 0x8000u),
                std::int16_t(std::uint16_t(std::uint16_t(most) - std::uint16_t(least)) ^ 0x8000u)};
    }
    bool misses(std::int16_t x) const { return std::int16_t(std::uint16_t(std::uint16_t(x) - from)) > width; }
};

// One run of houses as a pass reads it, every bound in every lane; taken by value, so that the
// flags a pass writes cannot alias any of it and it stays in registers.
struct Run {
    const std::int16_t* numbers[N];
    Unsigned16 from[N];
    Lanes16 width[N];
    Interval interval[N];
    const std::uint16_t* traits;
    std::uint16_t hidden;
    Unsigned16 hiddenLanes;
};

// Houses i .. i + 7: all ones in a lane whose house passes, zero otherwise, without a branch.
template <std::size_t... S> inline Lanes16 passes8(const Run& r, int i, std::index_sequence<S...>) {
    const Lanes16 outside = ((Lanes16(loadAt<Unsigned16>(r.numbers[S] + i) - r.from[S]) > r.width[S]) | ...);
    const Unsigned16 miss = Unsigned16(outside);
    return (miss | (loadAt<Unsigned16>(r.traits + i) & r.hiddenLanes)) == 0;
}

template <std::size_t... S> inline bool passes1(const Run& r, int i, std::index_sequence<S...>) {
    return ((r.traits[i] & r.hidden) == 0) & (!r.interval[S].misses(r.numbers[S][i]) & ...);
}

// Sixteen lanes of all ones or zero from two vectors of eight; both bytes of each lane are alike.
inline Lanes8 narrowed(Lanes16 low, Lanes16 high) {
#if defined(__SSE2__)
    return Lanes8(_mm_packs_epi16(__m128i(low), __m128i(high)));
#else
    return __builtin_shufflevector(Lanes8(low), Lanes8(high), 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24,
                                   26, 28, 30);
#endif
}

// What a run writes for its houses, sixteen at a time and one at a time: nothing (a count only), the
// flags into an array, or into an array whose old flags it compares. changed collects a nonzero byte
// where a flag changed.
struct CountOnly {
    int housesBeforeAligned(int) const { return 0; }
    void operator()(int, Bytes16, Bytes16&) const {}
    void operator()(int, std::uint8_t, std::uint8_t&) const {}
};
// The houses written one by one before the flags of the next stand on a 16-byte boundary, where no
// write of sixteen crosses a cache line.
inline int housesBeforeBoundary(const std::uint8_t* visible, int count) {
    return std::min(count, int(-reinterpret_cast<std::uintptr_t>(visible) & (kStep - 1)));
}
struct IntoArray {
    std::uint8_t* visible;
    int housesBeforeAligned(int count) const { return housesBeforeBoundary(visible, count); }
    void operator()(int i, Bytes16 flags, Bytes16&) const { std::memcpy(visible + i, &flags, sizeof flags); }
    void operator()(int i, std::uint8_t flag, std::uint8_t&) const { visible[i] = flag; }
};
struct OverFlags {
    std::uint8_t* visible;
    int housesBeforeAligned(int count) const { return housesBeforeBoundary(visible, count); }
    void operator()(int i, Bytes16 flags, Bytes16& changed) const {
        changed |= loadAt<Bytes16>(visible + i) ^ flags;
        std::memcpy(visible + i, &flags, sizeof flags);
    }
    void operator()(int i, std::uint8_t flag, std::uint8_t& changed) const {
        changed |= visible[i] ^ flag;
        visible[i] = flag;
    }
};

struct RunResult {
    int passed = 0;
    bool changed = false;
};

// Sixteen houses a step, the count in byte lanes that are added up before they can overflow.
template <class Write> RunResult matchRun(const Run r, int count, Write write) {
    constexpr auto slots = std::make_index_sequence<N>();
    constexpr int kStepsPerSum = 255;
    int passed = 0;
    std::uint8_t changed = 0;
    const auto oneByOne = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const std::uint8_t flag = passes1(r, i, slots);
            passed += flag;
            write(i, flag, changed);
        }
    };
    const int head = write.housesBeforeAligned(count);
    const int tail = head + (count - head) / kStep * kStep;
    oneByOne(0, head);
    Bytes16 changedLanes{};
    for (int start = head; start < tail; start += kStep * kStepsPerSum) {
        const int end = std::min(tail, start + kStep * kStepsPerSum);
        Bytes16 counted{};
        for (int i = start; i < end; i += kStep) {
            const Bytes16 flags = Bytes16(narrowed(passes8(r, i, slots), passes8(r, i + 8, slots))) & 1;
            counted += flags;
            write(i, flags, changedLanes);
        }
        for (int lane = 0; lane < kStep; ++lane)
            passed += counted[lane];
    }
    for (int lane = 0; lane < kStep; ++lane)
        changed |= changedLanes[lane];
    oneByOne(tail, count);
    return {passed, changed != 0};
}

// An interval that holds nothing passes no house; the run then only writes its zeros.
template <class Write> RunResult matchNone(int count, Write write) {
    std::uint8_t changed = 0;
    for (int i = 0; i < count; ++i)
        write(i, std::uint8_t(0), changed);
    return {0, changed != 0};
}

// The run of houses first .. first + count - 1 under bounds, written by write.
template <class Write>
RunResult match(const HouseFilterColumns& houses, int first, int count, const FilterBounds& b, Write write) {
    Run r;
    for (std::size_t s = 0; s < N; ++s) {
        if (b.least[s] > b.most[s])
            return matchNone(count, write);
        r.numbers[s] = houses.numbers[s].data() + first;
        r.interval[s] = Interval::of(b.least[s], b.most[s]);
        r.from[s] = Unsigned16{} + r.interval[s].from;
        r.width[s] = Lanes16{} + r.interval[s].width;
    }
    r.traits = houses.traits.data() + first;
    r.hidden = b.hiddenTraits;
    r.hiddenLanes = Unsigned16{} + b.hiddenTraits;
    return matchRun(r, count, write);
}

} // namespace

int matchHouses(const HouseFilterColumns& houses, int first, int count, const FilterBounds& bounds,
                uint8_t* visible) {
    return match(houses, first, count, bounds, IntoArray{visible}).passed;
}

int countMatches(const HouseFilterColumns& houses, int first, int count, const FilterBounds& bounds) {
    return match(houses, first, count, bounds, CountOnly{}).passed;
}

VisibleMatch matchHousesInto(const HouseFilterColumns& houses, int first, int count,
                             const FilterBounds& bounds, uint8_t* visible) {
    const RunResult r = match(houses, first, count, bounds, OverFlags{visible});
    return {r.passed, r.changed};
}

} // namespace brellix
