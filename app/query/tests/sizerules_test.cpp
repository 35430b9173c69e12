/*
 * Checks the size arithmetic without a window, in two stages. The first packs one house and
 * compares symbolSizeOf with sizes worked out by hand. The second takes symbolSizeOf as the
 * measure and demands that symbolSizesOf, which fills a whole column at once, gives the same bits
 * for every set of boxes. In both, records go through filterFieldsOf into columns whose houses
 * count from 1.
 */
#include "app/query/sizerules.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace brellix {
namespace {

struct SizeCase {
    const char* name;
    ShowBoxes boxes;
    int16_t bedrooms, fullBaths, halfBaths;
    const char* lotSize;
    int16_t floorArea;
    double size;
};

class SymbolSizeTest : public testing::TestWithParam<SizeCase> {};

// The size of one house as a pass reads it: its record packed as the loader packs it.
TEST_P(SymbolSizeTest, IsTheMeanOfTheCheckedTermsOverFour) {
    const SizeCase& c = GetParam();
    HouseRecord h;
    h.Bedrooms = c.bedrooms;
    h.FullBath = c.fullBaths;
    h.HalfBath = c.halfBaths;
    h.LotSize = c.lotSize;
    h.FloorArea = c.floorArea;
    HouseFilterColumns packed;
    // Element 0 stays unused, so one house at index 1 needs room for two.
    packed.resize(2);
    packed.set(1, filterFieldsOf(h));
    EXPECT_DOUBLE_EQ(symbolSizeOf(packed, 1, sizeRuleOf(c.boxes)), c.size);
}

// The flags stand in the order bedrooms, full baths, half baths, lot size, floor area.
constexpr ShowBoxes kNone{false, false, false, false, false};
constexpr ShowBoxes kBedrooms{true, false, false, false, false};
constexpr ShowBoxes kBedroomsAndFloor{true, false, false, false, true};
constexpr ShowBoxes kHalfBaths{false, false, true, false, false};
constexpr ShowBoxes kLot{false, false, false, true, false};
constexpr ShowBoxes kFloor{false, false, false, false, true};
constexpr ShowBoxes kAll{true, true, true, true, true};

// A lot counts 1 for "T", 2 for "S" and 3 for everything else, so the empty, lower-case and
// two-letter values all give 0.75. Nothing is clamped: 32767 sq. ft. is 32.767 over 4, and
// negative counts give negative sizes. AllFive adds 4, 2, 1, 2 and 1.5 to 10.5, mean 2.1, size
// 0.525.
INSTANTIATE_TEST_SUITE_P(
    Boxes, SymbolSizeTest,
    testing::Values(SizeCase{"NoBox", kNone, 3, 2, 1, "S", 2000, 1.0},
                    SizeCase{"ThreeBedrooms", kBedrooms, 3, 2, 1, "S", 2000, 0.75},
                    SizeCase{"NoBedrooms", kBedrooms, 0, 2, 1, "S", 2000, 0.0},
                    SizeCase{"BedroomsAndFloor", kBedroomsAndFloor, 3, 0, 0, "S", 2000, 0.625},
                    SizeCase{"LotTiny", kLot, 0, 0, 0, "T", 0, 0.25},
                    SizeCase{"LotStandard", kLot, 0, 0, 0, "S", 0, 0.5},
                    SizeCase{"LotLarge", kLot, 0, 0, 0, "L", 0, 0.75},
                    SizeCase{"LotEmpty", kLot, 0, 0, 0, "", 0, 0.75},
                    SizeCase{"LotLowerCase", kLot, 0, 0, 0, "t", 0, 0.75},
                    SizeCase{"LotTwoLetters", kLot, 0, 0, 0, "SS", 0, 0.75},
                    SizeCase{"NegativeHalfBaths", kHalfBaths, 0, 0, -1, "S", 0, -0.25},
                    SizeCase{"LargestFloorArea", kFloor, 0, 0, 0, "S", 32767, 8.19175},
                    SizeCase{"NegativeFloorArea", kFloor, 0, 0, 0, "S", -40, -0.01},
                    SizeCase{"AllFive", kAll, 4, 2, 1, "S", 1500, 0.525}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// Every set of checked boxes over houses whose terms are zero, negative, fractional and the largest: the
// column holds exactly what the size of each house on its own is, from any first house.
class SymbolSizeColumnTest : public testing::TestWithParam<int> {};

TEST_P(SymbolSizeColumnTest, HoldsEachHousesOwnSizeBitForBit) {
    ShowBoxes boxes{};
    // Bit j of the parameter checks box j: 5 is binary 101 and checks boxes 0 and 2.
    for (int j = 0; j < 5; ++j)
        boxes[std::size_t(j)] = (GetParam() >> j & 1) != 0;
    const SizeRule rule = sizeRuleOf(boxes);
    const char* const lots[] = {"T", "S", "L", ""};
    HouseFilterColumns packed;
    const std::size_t count = 41;
    packed.resize(count + 1);
    for (std::size_t i = 1; i <= count; ++i) {
        HouseRecord h;
        // Runs from -1 to 5, so zero and negative terms both occur.
        h.Bedrooms = int16_t(int(i % 7) - 1);
        h.FullBath = int16_t(i % 4);
        h.HalfBath = int16_t(i % 3 == 0 ? -1 : int(i % 2));
        h.LotSize = lots[i % 4];
        h.FloorArea = int16_t(i == 5 ? 32767 : int(i * 137 % 4001) - 40);
        packed.set(i, filterFieldsOf(h));
    }
    // Starting at 6 shifts each house to another place in the column, which must not alter its
    // size.
    for (const std::size_t first : {std::size_t(1), std::size_t(6)}) {
        // No house here comes near -99, so an element the call left unwritten is caught.
        std::vector<double> column(count + 1 - first, -99);
        symbolSizesOf(packed, first, column, rule);
        // Comparing bits is stricter than comparing values: it tells 0.0 from -0.0 and allows no
        // rounding difference.
        for (std::size_t k = 0; k < column.size(); ++k)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(column[k]),
                      std::bit_cast<std::uint64_t>(symbolSizeOf(packed, first + k, rule)))
                << "house " << first + k << ": " << column[k];
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBoxSet, SymbolSizeColumnTest, testing::Range(0, 32),
                         [](const testing::TestParamInfo<int>& info) {
                             // The digits follow the box order, box 0 first, so parameter 5 is
                             // named Boxes10100.
                             std::string name = "Boxes";
                             for (int j = 0; j < 5; ++j)
                                 name += (info.param >> j & 1) ? '1' : '0';
                             return name;
                         });

} // namespace
} // namespace brellix
