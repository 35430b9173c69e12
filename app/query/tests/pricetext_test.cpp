/*
 * Checks the two price label texts on a table of thousands. Both ends read alike except at zero,
 * where the lower end is a bare "$ 0" and the upper one keeps its zeros, "$ 0,000".
 */
#include "app/query/pricetext.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

namespace brellix {
namespace {

struct PriceLabelCase {
    int16_t thousands;
    const char* lower;
    const char* upper;
};

class PriceLabelTest : public testing::TestWithParam<PriceLabelCase> {};

TEST_P(PriceLabelTest, SpellsThousandsOfDollars) {
    EXPECT_EQ(lowerPriceText(GetParam().thousands), GetParam().lower);
    EXPECT_EQ(upperPriceText(GetParam().thousands), GetParam().upper);
}

INSTANTIATE_TEST_SUITE_P(Ends, PriceLabelTest,
                         testing::Values(PriceLabelCase{0, "$ 0", "$ 0,000"},
                                         PriceLabelCase{1, "$ 1,000", "$ 1,000"},
                                         PriceLabelCase{150, "$ 150,000", "$ 150,000"},
                                         PriceLabelCase{500, "$ 500,000", "$ 500,000"},
                                         PriceLabelCase{-3, "$ -3,000", "$ -3,000"}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so the minus sign of -3 has to be spelled out.
                             return "Thousands_" + platform::testing::spelledNumber(info.param.thousands);
                         });

} // namespace
} // namespace brellix
