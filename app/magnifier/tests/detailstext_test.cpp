/*
 * Pins the exact strings that the panel's text conversions give, for plain values and for the
 * edges: negative numbers, fractions and unknown lot codes.
 */
#include "app/magnifier/detailstext.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

namespace brellix {
namespace {

using platform::Currency;

// The dots expected here presume a locale that writes its decimals with a dot.
TEST(DetailsTextTest, PriceHasNoSeparatorAndAFractionOnlyWhenThereIsOne) {
    EXPECT_EQ(priceText(Currency::fromInteger(150000)), "$150000");
    EXPECT_EQ(priceText(Currency::fromDouble(149999.5)), "$149999.5");
    // Ten thousand ticks make one unit, so 12345 ticks show all four decimals.
    EXPECT_EQ(priceText(Currency::fromTicks(12345)), "$1.2345");
    EXPECT_EQ(priceText(Currency::fromInteger(-20)), "$-20");
}

TEST(DetailsTextTest, NumbersAndFlagsUseThePlainForms) {
    EXPECT_EQ(integerText(2050), "2050");
    EXPECT_EQ(integerText(-7), "-7");
    EXPECT_EQ(floorAreaText(2050), "2050 sq. ft.");
    EXPECT_EQ(booleanText(true), "True");
    EXPECT_EQ(booleanText(false), "False");
}

struct LotCase {
    const char* code;
    const char* text;
};

class LotSizeTextTest : public testing::TestWithParam<LotCase> {};

TEST_P(LotSizeTextTest, ComparesTheWholeCodeExactly) {
    EXPECT_EQ(lotSizeText(GetParam().code), GetParam().text);
}

// A wrong case, an empty code and a trailing blank must each end at the last name. The names are
// spelled out because GoogleTest does not accept an empty name or one with a blank.
INSTANTIATE_TEST_SUITE_P(Codes, LotSizeTextTest,
                         testing::Values(LotCase{"T", "Tiny"}, LotCase{"S", "Standard"},
                                         LotCase{"L", "Large"}, LotCase{"t", "Large"}, LotCase{"", "Large"},
                                         LotCase{"S ", "Large"}),
                         [](const auto& info) { return platform::testing::spelledName(info.param.code); });

} // namespace
} // namespace brellix
