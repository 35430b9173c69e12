/*
 * Pins the size of a house symbol in two ways. A table of worked cases gives symbolSizeOf a
 * HouseRecord and compares the result with a fixed number; a sweep then runs the record form and
 * the packed-column form on the same houses. The sweep only shows that the two agree, so the table
 * is what ties them to real values.
 */
#include "app/query/symbolsizes.h"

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

TEST_P(SymbolSizeTest, IsTheMeanOfTheCheckedTermsOverFour) {
    const SizeCase& c = GetParam();
    HouseRecord h;
    h.Bedrooms = c.bedrooms;
    h.FullBath = c.fullBaths;
    h.HalfBath = c.halfBaths;
    h.LotSize = c.lotSize;
    h.FloorArea = c.floorArea;
    EXPECT_DOUBLE_EQ(symbolSizeOf(h, c.boxes), c.size);
}

// The first flag is bedrooms, the fourth lot size and the fifth floor area.
constexpr ShowBoxes kNone{false, false, false, false, false};
constexpr ShowBoxes kBedrooms{true, false, false, false, false};
constexpr ShowBoxes kBedroomsAndFloor{true, false, false, false, true};
constexpr ShowBoxes kLot{false, false, false, true, false};
constexpr ShowBoxes kAll{true, true, true, true, true};

// AllFive: (4 + 2 + 1 + 2 + 1.5) / 5 / 4 = 0.525, where lot "S" counts 2 and 1500 of floor area
// counts 1.5. With no box checked the size is 1.0, not 0.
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
                    SizeCase{"AllFive", kAll, 4, 2, 1, "S", 1500, 0.525}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// The packed fields give the same size as the record, to the last bit, for every set of boxes.
TEST(PackedSymbolSizeTest, AgreesWithTheRecordForEveryCombinationOfBoxes) {
    // Row 0 is a filler: houses start at index 1 here and in the packed columns.
    std::vector<HouseRecord> records(1);
    for (const char* lot : {"T", "S", "L", "", "t", "SS"})
        for (int16_t floor : {0, 1500, 2050, 32767, -40}) {
            HouseRecord h;
            // Gives 0, 2, 6, 0 and -5, so a negative count is covered too.
            h.Bedrooms = int16_t(floor % 7);
            h.FullBath = 2;
            h.HalfBath = -1;
            h.LotSize = lot;
            h.FloorArea = floor;
            records.push_back(h);
        }
    HouseFilterColumns packed;
    packed.resize(records.size());
    for (std::size_t i = 1; i < records.size(); ++i)
        packed.set(i, filterFieldsOf(records[i]));
    // Bit 0 is the first box: mask 17 checks bedrooms and floor area.
    for (int mask = 0; mask < 32; ++mask) {
        ShowBoxes boxes{};
        for (int box = 0; box < 5; ++box)
            boxes[std::size_t(box)] = (mask >> box) & 1;
        const SizeRule rule = sizeRuleOf(boxes);
        for (std::size_t i = 1; i < records.size(); ++i)
            EXPECT_EQ(symbolSizeOf(packed, i, rule), symbolSizeOf(records[i], boxes))
                << "boxes " << mask << ", lot \"" << records[i].LotSize << "\", floor "
                << records[i].FloorArea;
    }
}

} // namespace
} // namespace brellix
