#include "app/query/sizerules.h"

#include <gtest/gtest.h>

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
    packed.resize(2);
    packed.set(1, filterFieldsOf(h));
    EXPECT_DOUBLE_EQ(symbolSizeOf(packed, 1, sizeRuleOf(c.boxes)), c.size);
}

constexpr ShowBoxes kNone{false, false, false, false, false};
constexpr ShowBoxes kBedrooms{true, false, false, false, false};
constexpr ShowBoxes kBedroomsAndFloor{true, false, false, false, true};
constexpr ShowBoxes kHalfBaths{false, false, true, false, false};
constexpr ShowBoxes kLot{false, false, false, true, false};
constexpr ShowBoxes kFloor{false, false, false, false, true};
constexpr ShowBoxes kAll{true, true, true, true, true};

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

} // namespace
} // namespace brellix
