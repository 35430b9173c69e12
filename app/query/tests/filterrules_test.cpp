#include "app/query/filterrules.h"

#include <gtest/gtest.h>

namespace brellix {
namespace {

using platform::Currency;

struct ThousandsCase {
    double dollars;
    std::optional<int16_t> thousands;
};

class PriceInThousandsTest : public testing::TestWithParam<ThousandsCase> {};

TEST_P(PriceInThousandsTest, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(priceInThousands(Currency::fromDouble(GetParam().dollars)), GetParam().thousands)
        << "asking price " << GetParam().dollars;
}

INSTANTIATE_TEST_SUITE_P(
    Prices, PriceInThousandsTest,
    testing::Values(ThousandsCase{150500, 150}, ThousandsCase{150501, 151}, ThousandsCase{151500, 152},
                    ThousandsCase{149999, 150}, ThousandsCase{0, 0}, ThousandsCase{32767499.99, 32767},
                    ThousandsCase{32767500, std::nullopt}, ThousandsCase{40000000, std::nullopt},
                    ThousandsCase{-32768500, -32768}, ThousandsCase{-32768501, std::nullopt}));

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

FilterControlsState everythingAdmitted() {
    FilterControlsState c;
    c.leastYearBuilt = 1980;
    c.floorAreaRight = 5500;
    c.priceRight = 500;
    return c;
}

TEST(PassesFiltersTest, CodesOutsideTheListsAreNeverHiddenByTheirTest) {
    FilterControlsState c = everythingAdmitted();
    c.admitHouse = c.admitMobile = c.admitCondo = false;
    c.admitTiny = c.admitStandard = c.admitLarge = false;
    HouseRecord h = standardHouse();
    EXPECT_FALSE(passesFilters(h, c));
    h.Style = "h";
    h.LotSize = "";
    EXPECT_TRUE(passesFilters(h, c));
}

TEST(PassesFiltersTest, AThresholdFailureHidesWhateverTheBoxesSay) {
    FilterControlsState c = everythingAdmitted();
    c.leastBedrooms = 4;
    EXPECT_FALSE(passesFilters(standardHouse(), c));
}

TEST(PassesFiltersTest, APriceThatDoesNotFitSixteenBitsIsHidden) {
    HouseRecord h = standardHouse();
    h.AskingPrice = Currency::fromInteger(40000000);
    FilterControlsState c = everythingAdmitted();
    c.priceLeft = -32768;
    c.priceRight = 32767;
    EXPECT_FALSE(passesFilters(h, c));
}

} // namespace
} // namespace brellix
