/*
 * Tests how asking prices are rounded to thousands and how a filter pass decides which houses to
 * show. Many cases start from one standard house and controls that admit it, change one thing, and
 * follow the whole path from record to packed fields, from controls to bounds, and on to the
 * match. Others fill the packed columns or the bounds directly. The last part compares
 * matchHouses, matchHousesInto and countMatches with a plain test of one house at a time.
 */
#include "app/query/filterrules.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace brellix {
namespace {

using platform::Currency;

// An asking price and the thousands it packs to, or nullopt when the rounded amount lies outside
// -32768 .. 32767.
struct ThousandsCase {
    double dollars;
    std::optional<int16_t> thousands;
};

class PriceInThousandsTest : public testing::TestWithParam<ThousandsCase> {};

TEST_P(PriceInThousandsTest, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(priceInThousandsOf(Currency::fromDouble(GetParam().dollars)), GetParam().thousands)
        << "asking price " << GetParam().dollars;
}

// Ties go to the even thousand: 150500 gives 150, while 151500 gives 152. The same rule decides
// the edges: 32767500 is a tie that rounds to 32768 and no longer fits, but -32768500 rounds to
// -32768 and does.
INSTANTIATE_TEST_SUITE_P(
    Prices, PriceInThousandsTest,
    testing::Values(ThousandsCase{150500, 150}, ThousandsCase{150501, 151}, ThousandsCase{151500, 152},
                    ThousandsCase{149999, 150}, ThousandsCase{0, 0}, ThousandsCase{32767499.99, 32767},
                    ThousandsCase{32767500, std::nullopt}, ThousandsCase{40000000, std::nullopt},
                    ThousandsCase{-32768500, -32768}, ThousandsCase{-32768501, std::nullopt}),
    [](const auto& info) { return "Dollars_" + platform::testing::spelledNumber(info.param.dollars); });

// Its codes belong to check boxes and its numbers lie inside the bounds of everythingAdmitted, so
// a case that hides this house does so by its own change.
HouseRecord standardHouse() {
    HouseRecord h;
    h.Style = "H";
    h.LotSize = "S";
    h.AskingPrice = Currency::fromInteger(150000);
    h.Bedrooms = 3;
    h.FullBath = 2;
    h.HalfBath = 1;
    h.FloorArea = 2000;
    h.YearBuilt = 1990;
    return h;
}

// Whether a filter pass shows the house: its record packed as the loader packs it, matched as a pass
// matches every house.
bool shownByAPass(const HouseRecord& house, const FilterControlsState& controls) {
    HouseFilterColumns packed;
    packed.resize(3);
    packed.set(1, filterFieldsOf(house));
    // 7 is neither flag value, so a byte the match leaves unwritten fails the check below.
    std::uint8_t visible[1] = {7};
    matchHouses(packed, 1, 1, boundsOf(controls), visible);
    EXPECT_LE(visible[0], 1) << "Visible is one byte, 0 or 1";
    return visible[0] != 0;
}

// The window's criteria with the values of controls that are all at zero, every box checked and
// "Doesn't Matter" selected.
FilterControlsState atZero() {
    using K = CriterionKind;
    FilterControlsState c;
    // Only column and kind are given; the rest comes from the defaults of CriterionState. Both
    // intervals are therefore 0 .. 0 and admit nothing but 0 until a caller widens them.
    const std::pair<const char*, K> criteria[] = {
        {"YearBuilt", K::AtLeast},   {"HalfBath", K::AtLeast},      {"FullBath", K::AtLeast},
        {"Bedrooms", K::AtLeast},    {"FloorArea", K::Interval},    {"AskingPrice", K::Interval},
        {"Style", K::CodeBoxes},     {"LotSize", K::CodeBoxes},     {"Garage", K::YesNoEither},
        {"View", K::YesNoEither}};
    for (const auto& [column, kind] : criteria) {
        // Each name must be one of houseColumns, since the search ends only at a match.
        std::size_t index = 0;
        while (houseColumns[index].name != std::string_view(column))
            ++index;
        c.criteria.push_back({.column = index, .kind = kind});
    }
    return c;
}

// Widens the intervals far enough for the standard house: floor area 2000 lies in 0 .. 5500 and
// the price, 150 thousand, in 0 .. 500. Its year 1990 also meets the threshold of 1980. The limits
// are still real ones: a floor area of 6000 would be hidden.
FilterControlsState everythingAdmitted() {
    FilterControlsState c = atZero();
    c.on("YearBuilt").least = 1980;
    c.on("FloorArea").right = 5500;
    c.on("AskingPrice").right = 500;
    return c;
}

// The first check shows that the unchecked boxes do hide the codes H and S. Codes are compared by
// case, so a lower-case h is not the code H and no Style box applies to it.
TEST(PassesFiltersTest, CodesOutsideTheListsAreNeverHiddenByTheirTest) {
    FilterControlsState c = everythingAdmitted();
    c.on("Style").admitted[0] = c.on("Style").admitted[1] = c.on("Style").admitted[2] = false;
    c.on("LotSize").admitted[0] = c.on("LotSize").admitted[1] = c.on("LotSize").admitted[2] = false;
    HouseRecord h = standardHouse();
    EXPECT_FALSE(shownByAPass(h, c));
    h.Style = "h";
    h.LotSize = "";
    EXPECT_TRUE(shownByAPass(h, c));
}

// All boxes are checked here, yet 3 bedrooms against a threshold of 4 hide the house: every
// criterion has to pass.
TEST(PassesFiltersTest, AThresholdFailureHidesWhateverTheBoxesSay) {
    FilterControlsState c = everythingAdmitted();
    c.on("Bedrooms").least = 4;
    EXPECT_FALSE(shownByAPass(standardHouse(), c));
}

// 40000000 dollars are 40000 thousands, above 32767. The interval is opened to the full 16-bit
// range so that no packed number can fall outside it, which leaves the trait for unfit amounts as
// the only thing that can hide the house.
TEST(PassesFiltersTest, APriceThatDoesNotFitSixteenBitsIsHidden) {
    HouseRecord h = standardHouse();
    h.AskingPrice = Currency::fromInteger(40000000);
    FilterControlsState c = everythingAdmitted();
    c.on("AskingPrice").left = -32768;
    c.on("AskingPrice").right = 32767;
    EXPECT_FALSE(shownByAPass(h, c));
}

// One change to the standard house or to the controls that admit everything, and whether it passes.
struct FilterCase {
    const char* name;
    // A plain function pointer, so the lambdas of the cases capture nothing and reach the house
    // and the controls through their arguments.
    void (*change)(HouseRecord&, FilterControlsState&);
    bool passes;
};

// GoogleTest finds this function by argument-dependent lookup and prints the name of a failing
// case instead of its bytes.
void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.name;
}

class FilterCaseTest : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterCaseTest, EachTestHidesExactlyWhatItNames) {
    // House and controls are built anew for each case, so no change carries over to the next.
    HouseRecord h = standardHouse();
    FilterControlsState c = everythingAdmitted();
    GetParam().change(h, c);
    EXPECT_EQ(shownByAPass(h, c), GetParam().passes);
}

// The index into admitted follows the order of the column's codes: for Style 0 is H, 1 is M and 2
// is C; for LotSize 0 is T, 1 is S and 2 is L. The two cases beyond 16 bits differ in direction:
// no packed year can reach 40000, so the house is hidden, while a threshold of -40000 admits even
// -32768. A reversed interval, 2001 .. 1999, admits nothing, not even the 2000 between its ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterCaseTest,
    testing::Values(
        FilterCase{"admitted", [](HouseRecord&, FilterControlsState&) {}, true},
        FilterCase{"house unchecked", [](HouseRecord&, FilterControlsState& c) { c.on("Style").admitted[0] = false; },
                   false},
        FilterCase{"condo unchecked keeps a house",
                   [](HouseRecord&, FilterControlsState& c) { c.on("Style").admitted[2] = c.on("Style").admitted[1] = false; }, true},
        FilterCase{"condo unchecked hides a condo",
                   [](HouseRecord& h, FilterControlsState& c) { h.Style = "C", c.on("Style").admitted[2] = false; },
                   false},
        FilterCase{"mobile unchecked hides a mobile",
                   [](HouseRecord& h, FilterControlsState& c) { h.Style = "M", c.on("Style").admitted[1] = false; },
                   false},
        FilterCase{"two letters are no code",
                   [](HouseRecord& h, FilterControlsState& c) { h.Style = "HH", c.on("Style").admitted[0] = false; },
                   true},
        FilterCase{"a code with a blank is no code",
                   [](HouseRecord& h, FilterControlsState& c) { h.LotSize = "S ", c.on("LotSize").admitted[1] = false; },
                   true},
        FilterCase{"tiny unchecked hides a tiny lot",
                   [](HouseRecord& h, FilterControlsState& c) { h.LotSize = "T", c.on("LotSize").admitted[0] = false; },
                   false},
        FilterCase{"large unchecked hides a large lot",
                   [](HouseRecord& h, FilterControlsState& c) { h.LotSize = "L", c.on("LotSize").admitted[2] = false; },
                   false},
        FilterCase{"standard unchecked",
                   [](HouseRecord&, FilterControlsState& c) { c.on("LotSize").admitted[1] = false; }, false},
        FilterCase{"garage wanted, none",
                   [](HouseRecord& h, FilterControlsState& c) { h.Garage = false, c.on("Garage").yes = true; },
                   false},
        FilterCase{"garage not wanted, one",
                   [](HouseRecord& h, FilterControlsState& c) { h.Garage = true, c.on("Garage").no = true; }, false},
        FilterCase{"garage wanted, one",
                   [](HouseRecord& h, FilterControlsState& c) { h.Garage = true, c.on("Garage").yes = true; }, true},
        FilterCase{"view wanted, none",
                   [](HouseRecord& h, FilterControlsState& c) { h.View = false, c.on("View").yes = true; }, false},
        FilterCase{"view not wanted, one",
                   [](HouseRecord& h, FilterControlsState& c) { h.View = true, c.on("View").no = true; }, false},
        FilterCase{"view not wanted, none",
                   [](HouseRecord& h, FilterControlsState& c) { h.View = false, c.on("View").no = true; }, true},
        FilterCase{"year at the bound", [](HouseRecord&, FilterControlsState& c) { c.on("YearBuilt").least = 1990; },
                   true},
        FilterCase{"year above 16 bits",
                   [](HouseRecord&, FilterControlsState& c) { c.on("YearBuilt").least = 40000; }, false},
        FilterCase{
            "half baths below 16 bits",
            [](HouseRecord& h, FilterControlsState& c) { h.HalfBath = -32768, c.on("HalfBath").least = -40000; },
            true},
        FilterCase{"full baths one short", [](HouseRecord&, FilterControlsState& c) { c.on("FullBath").least = 3; },
                   false},
        FilterCase{"floor area at both ends",
                   [](HouseRecord&, FilterControlsState& c) { c.on("FloorArea").left = c.on("FloorArea").right = 2000; },
                   true},
        FilterCase{
            "floor area interval reversed",
            [](HouseRecord&, FilterControlsState& c) { c.on("FloorArea").left = 2001, c.on("FloorArea").right = 1999; },
            false},
        FilterCase{"price at both ends",
                   [](HouseRecord& h, FilterControlsState& c) {
                       // 150500 lies halfway between 150 and 151 thousand and rounds to the even
                       // 150, so the one-point interval admits it.
                       h.AskingPrice = Currency::fromDouble(150500.0), c.on("AskingPrice").left = c.on("AskingPrice").right = 150;
                   },
                   true},
        FilterCase{"price a cent past the tie",
                   [](HouseRecord& h, FilterControlsState& c) {
                       // One cent more is no longer a tie: the price rounds to 151 and misses 150
                       // .. 150.
                       h.AskingPrice = Currency::fromDouble(150500.01), c.on("AskingPrice").left = c.on("AskingPrice").right = 150;
                   },
                   false},
        FilterCase{"negative price at the bottom end",
                   [](HouseRecord& h, FilterControlsState& c) {
                       // -32768.4 thousands round to -32768, which still fits 16 bits and equals
                       // the left end.
                       h.AskingPrice = Currency::fromDouble(-32768400.0), c.on("AskingPrice").left = -32768;
                   },
                   true}),
    [](const auto& info) { return platform::testing::spelledName(info.param.name); });

// A pass over part of the houses writes one byte for each of them, house first at visible[0].
TEST(MatchHousesTest, WritesExactlyTheHousesAskedFor) {
    HouseRecord small = standardHouse();
    small.Bedrooms = 1;
    const HouseRecord houses[] = {standardHouse(), standardHouse(), small, standardHouse(), small};
    HouseFilterColumns packed;
    packed.resize(6);
    for (std::size_t i = 1; i <= 5; ++i)
        packed.set(i, filterFieldsOf(houses[i - 1]));
    FilterControlsState c = everythingAdmitted();
    c.on("Bedrooms").least = 2;
    // 9 is no flag value, so bytes outside the run can be told from written ones.
    std::uint8_t visible[5] = {9, 9, 9, 9, 9};
    // Houses 2, 3 and 4 go to visible[0] .. visible[2]. House 3 has 1 bedroom against a threshold
    // of 2 and gets 0; the last two bytes keep their 9.
    matchHouses(packed, 2, 3, boundsOf(c), visible);
    EXPECT_EQ(std::vector<std::uint8_t>(visible, visible + 5), (std::vector<std::uint8_t>{1, 0, 1, 9, 9}));
}

} // namespace
} // namespace brellix

namespace brellix {
namespace {

// Every house counted once, over runs that end inside and outside a vector's width, from a first
// house that is not the table's first.
TEST(MatchHousesTest, WritesEachHousesVisibleAndCountsThoseThatPass) {
    HouseFilterColumns columns;
    columns.resize(100);
    for (std::size_t i = 0; i < 100; ++i) {
        HouseFilterFields fields;
        fields.numbers[packedSlotOf("YearBuilt")] = 1990;
        fields.numbers[packedSlotOf("FloorArea")] = 1000;
        fields.numbers[packedSlotOf("AskingPrice")] = 100;
        // The values cycle through 0, 2, 4, 1, 3, so two of every five houses reach the threshold
        // of 3 and passing and hidden houses alternate closely within a run.
        fields.numbers[packedSlotOf("Bedrooms")] = int16_t((i * 7) % 5);
        columns.set(i, fields);
    }
    // Set by hand rather than through boundsOf; the ends not assigned here keep the constructor's
    // values, which admit every number.
    FilterBounds bounds;
    bounds.least[packedSlotOf("Bedrooms")] = 3;
    bounds.most[packedSlotOf("FloorArea")] = 5500;
    bounds.most[packedSlotOf("AskingPrice")] = 500;
    // A count of 0 must return 0 and write nothing; 99 from house 1 ends at the last slot of the
    // table.
    for (const int count : {0, 1, 15, 16, 17, 63, 99}) {
        std::vector<uint8_t> visible(std::size_t(count), 7);
        const int passed = matchHouses(columns, 1, count, bounds, visible.data());
        int expected = 0;
        for (int k = 0; k < count; ++k) {
            // The other bounds admit all houses of this table, so Bedrooms alone decides the
            // expected flag.
            const bool passes = columns.numbers[packedSlotOf("Bedrooms")][std::size_t(1 + k)] >= 3;
            expected += passes ? 1 : 0;
            ASSERT_EQ(visible[std::size_t(k)], passes ? 1 : 0) << "house " << 1 + k << " of " << count;
        }
        EXPECT_EQ(passed, expected) << count << " houses";
    }
}

} // namespace
} // namespace brellix

namespace brellix {
namespace {

// Writing a glyph array's flags: the flags, the count, and whether the array held anything else before.
struct FlagsCase : platform::testing::NamedCase {
    // One flag per house, each 0 or 1, as matchHousesInto requires of the array it is given.
    std::vector<std::uint8_t> before;
    // True when before differs anywhere from the 1, 0, 1, 0 that the pass writes.
    bool changed;
};

class MatchHousesIntoTest : public testing::TestWithParam<FlagsCase> {};

// Houses 2 and 4 have 1 bedroom against a threshold of 2, so flags and count come out the same for
// every case; only changed depends on the starting flags.
TEST_P(MatchHousesIntoTest, WritesTheFlagsAndSaysWhetherAnyChanged) {
    HouseRecord small = standardHouse();
    small.Bedrooms = 1;
    const HouseRecord houses[] = {standardHouse(), small, standardHouse(), small};
    HouseFilterColumns packed;
    packed.resize(5);
    for (std::size_t i = 1; i <= 4; ++i)
        packed.set(i, filterFieldsOf(houses[i - 1]));
    FilterControlsState c = everythingAdmitted();
    c.on("Bedrooms").least = 2;
    std::vector<std::uint8_t> flags = GetParam().before;
    const VisibleMatch match = matchHousesInto(packed, 1, 4, boundsOf(c), flags.data());
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 0, 1, 0}));
    EXPECT_EQ(match.passed, 2);
    EXPECT_EQ(match.changed, GetParam().changed);
}

// The names describe the flags before the pass: in OneShown house 2 is still shown and gets
// hidden, in OneHidden house 3 is hidden and gets shown. EveryFlagNew starts with two flags set
// and ends with two, so comparing counts would miss the change.
INSTANTIATE_TEST_SUITE_P(Cases, MatchHousesIntoTest,
                         testing::Values(FlagsCase{{"NothingChanges"}, {1, 0, 1, 0}, false},
                                         FlagsCase{{"OneShown"}, {1, 1, 1, 0}, true},
                                         FlagsCase{{"OneHidden"}, {1, 0, 0, 0}, true},
                                         FlagsCase{{"EveryFlagNew"}, {0, 1, 0, 1}, true}),
                         platform::testing::caseName);

// The scan under a pass counts what the pass shows, and writes nothing.
TEST(CountMatchesTest, CountsWhatAPassShows) {
    HouseFilterColumns packed;
    packed.resize(40);
    // Bedrooms repeat every 6 houses and tiny lots every 7, so the threshold and the trait mask
    // hide different houses. Of houses 1 .. 39, 19 have at least 3 bedrooms; 21, 28 and 35 among
    // them have tiny lots, which leaves 16.
    for (std::size_t i = 0; i < 40; ++i) {
        HouseRecord h = standardHouse();
        h.Bedrooms = int16_t(i % 6);
        h.LotSize = i % 7 == 0 ? "T" : "S";
        packed.set(i, filterFieldsOf(h));
    }
    FilterControlsState c = everythingAdmitted();
    c.on("Bedrooms").least = 3;
    c.on("LotSize").admitted[0] = false;
    std::vector<std::uint8_t> visible(39);
    const int shown = matchHouses(packed, 1, 39, boundsOf(c), visible.data());
    EXPECT_EQ(countMatches(packed, 1, 39, boundsOf(c)), shown);
    // With no house or all houses shown, equal counts would say little about the tests themselves.
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 39);
}

} // namespace
} // namespace brellix

namespace brellix {
namespace {

// A pass against the plain test of one house at a time, on houses whose fields and traits spread
// over the whole 16 bits: every house count at the edges of the vector steps and of the flags'
// alignment, the byte counts that are added up every few thousand houses, and the largest table.
struct BoundsCase : platform::testing::NamedCase {
    // Applied to bounds that admit every number and hide no trait.
    void (*narrowTo)(FilterBounds&);
};

class PassAgainstReferenceTest : public testing::TestWithParam<BoundsCase> {};

// Slots 0 .. count are filled, so a run of count houses can start at house 1. The fixed seed gives
// the same table on every run, which makes a failure repeatable.
HouseFilterColumns spreadHouses(std::size_t count) {
    HouseFilterColumns houses;
    houses.resize(count + 1);
    std::uint32_t state = 12345;
    const auto next = [&state] {
        // A linear congruential step modulo 2^32. The upper half is returned because the low bits
        // of such a generator repeat after short periods.
        state = state * 1664525u + 1013904223u;
        return std::uint16_t(state >> 16);
    };
    for (std::size_t i = 0; i <= count; ++i) {
        HouseFilterFields fields;
        for (std::int16_t& number : fields.numbers)
            number = std::int16_t(next());
        // Small values and both edges too, so that the narrow intervals below admit some houses.
        fields.numbers[i % kPackedNumberCount] = std::int16_t(next() % 7) - 3;
        // Two of every three houses also get an edge value in the following field: house 3 gets
        // -32768, house 4 gets 32767, and house 5 keeps its random number there.
        if (i % 3 != 2)
            fields.numbers[(i + 1) % kPackedNumberCount] = i % 3 == 0 ? -32768 : 32767;
        // A bit survives the and only when both words have it, so each trait is set in about a
        // quarter of the houses and a mask hides some but not all.
        fields.traits = std::uint16_t(next() & next());
        houses.set(i, fields);
    }
    return houses;
}

// The reference spells out the rule with branches and early returns and shares no code with the
// functions under test. Both ends of an interval are inclusive, and a single bit in common with
// hiddenTraits hides the house.
bool passesOne(const HouseFilterColumns& houses, std::size_t i, const FilterBounds& b) {
    for (std::size_t s = 0; s < kPackedNumberCount; ++s)
        if (houses.numbers[s][i] < b.least[s] || houses.numbers[s][i] > b.most[s])
            return false;
    return (houses.traits[i] & b.hiddenTraits) == 0;
}

TEST_P(PassAgainstReferenceTest, FlagsCountAndChangeAreThoseOfEachHouseTestedAlone) {
    constexpr int kLargest = 32767;
    const HouseFilterColumns houses = spreadHouses(kLargest);
    FilterBounds bounds;
    // The constructor sets the trait that marks unfit amounts. Traits are random bits here, so
    // with that mask left in place EveryHousePasses would lose houses; each case sets the traits
    // it wants.
    bounds.hiddenTraits = 0;
    GetParam().narrowTo(bounds);
    for (const int count : {1, 15, 16, 17, 63, 64, 65, 4081, kLargest}) {
        std::vector<std::uint8_t> expected(static_cast<std::size_t>(count));
        int shown = 0;
        // The inner assignment stores 0 or 1 as the expected flag and yields the same value for
        // the count.
        for (int k = 0; k < count; ++k)
            shown += expected[std::size_t(k)] = passesOne(houses, std::size_t(1 + k), bounds);
        // Needs no repetition per offset, since countMatches takes no flags.
        ASSERT_EQ(countMatches(houses, 1, count, bounds), shown) << count << " houses";
        // Where the flags start decides how many are written before the aligned ones.
        for (const std::size_t offset : {0, 1, 15}) {
            SCOPED_TRACE(testing::Message() << count << " houses, flags at offset " << offset);
            // Zeros count as valid old flags, and the 16 spare bytes behind the run reveal a
            // nonzero write past its end.
            std::vector<std::uint8_t> buffer(offset + std::size_t(count) + 16, 0);
            std::uint8_t* flags = buffer.data() + offset;
            const VisibleMatch first = matchHousesInto(houses, 1, count, bounds, flags);
            ASSERT_EQ(std::vector<std::uint8_t>(flags, flags + count), expected);
            EXPECT_EQ(first.passed, shown);
            // Every flag started at 0, so the first pass changes something exactly when it shows a
            // house.
            EXPECT_EQ(first.changed, shown > 0);
            // The flags now hold this pass's own result, so running it again must report no
            // change.
            EXPECT_EQ(matchHousesInto(houses, 1, count, bounds, flags).changed, false);
            // A change has to be noticed at the start, in the middle and at the end of a run. For
            // a count of 1 all three are index 0.
            for (const int flipped : {0, count / 2, count - 1}) {
                // Flipping the low bit keeps the flag at 0 or 1. The pass then restores it, so the
                // next round starts from the expected flags again.
                flags[flipped] ^= 1;
                EXPECT_TRUE(matchHousesInto(houses, 1, count, bounds, flags).changed) << "house " << flipped;
                ASSERT_EQ(std::vector<std::uint8_t>(flags, flags + count), expected);
            }
            EXPECT_EQ(std::count(buffer.begin() + std::ptrdiff_t(offset) + count, buffer.end(), 0), 16)
                << "nothing written past the run";
            // matchHouses does not depend on the old bytes, so it is run over 7s, which
            // matchHousesInto does not accept as flags.
            std::fill(buffer.begin(), buffer.end(), 7);
            EXPECT_EQ(matchHouses(houses, 1, count, bounds, flags), shown);
            ASSERT_EQ(std::vector<std::uint8_t>(flags, flags + count), expected);
        }
    }
}

// EmptyInterval and AtLeastAboveSixteenBits put least above most, so no house passes and even the
// first pass must report no change. The cases at -32768 and 32767 would expose a comparison that
// wraps around or is off by one at the ends of the 16-bit range.
INSTANTIATE_TEST_SUITE_P(
    Bounds, PassAgainstReferenceTest,
    testing::Values(BoundsCase{{"EveryHousePasses"}, [](FilterBounds&) {}},
                    BoundsCase{{"TraitsHideSome"}, [](FilterBounds& b) { b.hiddenTraits = 0x0101; }},
                    BoundsCase{{"EveryFieldNarrowed"},
                               [](FilterBounds& b) {
                                   for (std::size_t s = 0; s < kPackedNumberCount; ++s) {
                                       // Each field gets its own interval, -20000 .. 30000 for
                                       // field 0 and -19000 .. 27000 for field 1, so testing a
                                       // field against another's bounds would show up.
                                       b.least[s] = std::int16_t(-20000 + 1000 * int(s));
                                       b.most[s] = std::int16_t(30000 - 3000 * int(s));
                                   }
                                   b.hiddenTraits = 0x8000;
                               }},
                    BoundsCase{{"OnePointInterval"}, [](FilterBounds& b) { b.least[0] = b.most[0] = 0; }},
                    BoundsCase{{"OnlyTheLowestValue"},
                               [](FilterBounds& b) { b.least[1] = b.most[1] = -32768; }},
                    BoundsCase{{"OnlyTheHighestValue"}, [](FilterBounds& b) { b.least[2] = 32767; }},
                    BoundsCase{{"LowerEndsOnly"},
                               [](FilterBounds& b) {
                                   // Of the small values -3 .. 3 that spreadHouses plants, only -3
                                   // falls below this end.
                                   for (std::size_t s = 0; s < kPackedNumberCount; ++s)
                                       b.least[s] = -2;
                               }},
                    BoundsCase{{"UpperEndsOnly"},
                               [](FilterBounds& b) {
                                   // The mirror image: among the planted small values only 3 lies
                                   // above 2.
                                   for (std::size_t s = 0; s < kPackedNumberCount; ++s)
                                       b.most[s] = 2;
                               }},
                    BoundsCase{{"EmptyInterval"}, [](FilterBounds& b) { b.least[3] = 1, b.most[3] = 0; }},
                    BoundsCase{{"AtLeastAboveSixteenBits"},
                               [](FilterBounds& b) { b.least[4] = 32767, b.most[4] = -32768; }}),
    platform::testing::caseName);

} // namespace
} // namespace brellix
