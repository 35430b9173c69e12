#include "app/query/filterrules.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace brellix {
namespace {

using platform::Currency;

struct ThousandsCase {
    double dollars;
    std::optional<int16_t> thousands;
};

class PriceInThousandsTest : public testing::TestWithParam<ThousandsCase> {};

TEST_P(PriceInThousandsTest, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(priceInThousandsOf(Currency::fromDouble(GetParam().dollars)), GetParam().thousands)
        << "asking price " << GetParam().dollars;
}

INSTANTIATE_TEST_SUITE_P(
    Prices, PriceInThousandsTest,
    testing::Values(ThousandsCase{150500, 150}, ThousandsCase{150501, 151}, ThousandsCase{151500, 152},
                    ThousandsCase{149999, 150}, ThousandsCase{0, 0}, ThousandsCase{32767499.99, 32767},
                    ThousandsCase{32767500, std::nullopt}, ThousandsCase{40000000, std::nullopt},
                    ThousandsCase{-32768500, -32768}, ThousandsCase{-32768501, std::nullopt}),
    [](const auto& info) { return "Dollars_" + platform::testing::spelledNumber(info.param.dollars); });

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
    const std::pair<const char*, K> criteria[] = {
        {"YearBuilt", K::AtLeast},   {"HalfBath", K::AtLeast},      {"FullBath", K::AtLeast},
        {"Bedrooms", K::AtLeast},    {"FloorArea", K::Interval},    {"AskingPrice", K::Interval},
        {"Style", K::CodeBoxes},     {"LotSize", K::CodeBoxes},     {"Garage", K::YesNoEither},
        {"View", K::YesNoEither}};
    for (const auto& [column, kind] : criteria) {
        std::size_t index = 0;
        while (houseColumns[index].name != std::string_view(column))
            ++index;
        c.criteria.push_back({.column = index, .kind = kind});
    }
    return c;
}

FilterControlsState everythingAdmitted() {
    FilterControlsState c = atZero();
    c.on("YearBuilt").least = 1980;
    c.on("FloorArea").right = 5500;
    c.on("AskingPrice").right = 500;
    return c;
}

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

TEST(PassesFiltersTest, AThresholdFailureHidesWhateverTheBoxesSay) {
    FilterControlsState c = everythingAdmitted();
    c.on("Bedrooms").least = 4;
    EXPECT_FALSE(shownByAPass(standardHouse(), c));
}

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
    void (*change)(HouseRecord&, FilterControlsState&);
    bool passes;
};

void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.name;
}

class FilterCaseTest : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterCaseTest, EachTestHidesExactlyWhatItNames) {
    HouseRecord h = standardHouse();
    FilterControlsState c = everythingAdmitted();
    GetParam().change(h, c);
    EXPECT_EQ(shownByAPass(h, c), GetParam().passes);
}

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
                       h.AskingPrice = Currency::fromDouble(150500.0), c.on("AskingPrice").left = c.on("AskingPrice").right = 150;
                   },
                   true},
        FilterCase{"price a cent past the tie",
                   [](HouseRecord& h, FilterControlsState& c) {
                       h.AskingPrice = Currency::fromDouble(150500.01), c.on("AskingPrice").left = c.on("AskingPrice").right = 150;
                   },
                   false},
        FilterCase{"negative price at the bottom end",
                   [](HouseRecord& h, FilterControlsState& c) {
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
    std::uint8_t visible[5] = {9, 9, 9, 9, 9};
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
        fields.numbers[packedSlotOf("Bedrooms")] = int16_t((i * 7) % 5);
        columns.set(i, fields);
    }
    FilterBounds bounds;
    bounds.least[packedSlotOf("Bedrooms")] = 3;
    bounds.most[packedSlotOf("FloorArea")] = 5500;
    bounds.most[packedSlotOf("AskingPrice")] = 500;
    for (const int count : {0, 1, 15, 16, 17, 63, 99}) {
        std::vector<uint8_t> visible(std::size_t(count), 7);
        const int passed = matchHouses(columns, 1, count, bounds, visible.data());
        int expected = 0;
        for (int k = 0; k < count; ++k) {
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
    std::vector<std::uint8_t> before;
    bool changed;
};

class MatchHousesIntoTest : public testing::TestWithParam<FlagsCase> {};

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
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 39);
}

} // namespace
} // namespace brellix
