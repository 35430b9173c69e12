/*
 * Checks how Currency converts between text, numbers and its 64-bit count of ticks, where 10000
 * ticks make one unit. One table goes from ticks to text and back, and a second covers text that
 * is only read, including spellings toText would not produce and text that is no number. The
 * remaining tests cover the ends of the range and the ordering.
 */
#include "platform/runtime/currency.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using platform::Currency;
using platform::ErrorKind;
using platform::RuntimeError;

namespace {

struct TextCase {
    int64_t ticks;
    const char* text;
};

class CurrencyText : public testing::TestWithParam<TextCase> {};

// The text must be exactly what toText writes, so a row works in both directions; a spelling such
// as \"+1.5\" belongs in the ParseCase table.
TEST_P(CurrencyText, FormatsAndParsesBack) {
    const auto& c = GetParam();
    EXPECT_EQ(Currency::fromTicks(c.ticks).toText(), c.text);
    EXPECT_EQ(Currency::parse(c.text), Currency::fromTicks(c.ticks));
}

// The last two rows are the extremes of int64_t. The lowest has no positive counterpart, so code
// that negates it before formatting would overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, CurrencyText,
    testing::Values(TextCase{1500000000, "150000"}, TextCase{1499995000, "149999.5"},
                    TextCase{-32500, "-3.25"}, TextCase{-2500, "-0.25"}, TextCase{0, "0"},
                    TextCase{1, "0.0001"}, TextCase{999999999, "99999.9999"},
                    TextCase{std::numeric_limits<int64_t>::max(), "922337203685477.5807"},
                    TextCase{std::numeric_limits<int64_t>::min(), "-922337203685477.5808"}),
    [](const auto& info) { return platform::testing::spelledName(info.param.text); });

struct ParseCase {
    const char* text;
    std::optional<int64_t> ticks; // nullopt: not a number
};

class CurrencyParse : public testing::TestWithParam<ParseCase> {};

TEST_P(CurrencyParse, ReadsExactDecimals) {
    const auto& c = GetParam();
    const auto parsed = Currency::parse(c.text);
    // Stops the row when only one side has a value, so the dereference of c.ticks below is valid.
    ASSERT_EQ(parsed.has_value(), c.ticks.has_value()) << c.text;
    if (parsed) {
        EXPECT_EQ(parsed->ticks(), *c.ticks) << c.text;
    }
}

// Digits beyond the fourth decimal are rounded to a whole tick, halves to even: 0.00005 is half a
// tick and gives 0, 0.00015 is 1.5 ticks and gives 2, -0.00025 is -2.5 ticks and gives -2.
// 0.000051 is just over half a tick, so it gives 1.
INSTANTIATE_TEST_SUITE_P(Table, CurrencyParse,
                         testing::Values(ParseCase{" 42 ", 420000}, ParseCase{"+1.5", 15000},
                                         ParseCase{"1e3", 10000000}, ParseCase{"2.5e-3", 25},
                                         ParseCase{".5", 5000}, ParseCase{"0.00005", 0},
                                         ParseCase{"0.00015", 2}, ParseCase{"0.000051", 1},
                                         ParseCase{"-0.00025", -2}, ParseCase{"abc", std::nullopt},
                                         ParseCase{"", std::nullopt}, ParseCase{"1.2.3", std::nullopt},
                                         ParseCase{"1e", std::nullopt}),
                         [](const auto& info) { return platform::testing::spelledName(info.param.text); });

TEST(CurrencyRange, OverflowsBeyondSixtyFourBits) {
    EXPECT_EQ(Currency::parse("-922337203685477.5808")->ticks(), std::numeric_limits<int64_t>::min());
    // A well-formed number that is too large throws, unlike malformed text, which gives nullopt.
    // The first and last texts are one tick outside the range; 1e15 would need 1e19 ticks, and the
    // maximum is about 9.22e18.
    for (const char* text : {"922337203685477.5808", "1e15", "-922337203685477.5809"}) {
        try {
            Currency::parse(text);
            ADD_FAILURE() << text << " parsed";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::Overflow) << text;
        }
    }
    EXPECT_THROW(Currency::fromDouble(1e16), RuntimeError);
    // The argument itself fits int64_t; it is the multiplication by 10000 that goes past the
    // range.
    EXPECT_THROW(Currency::fromInteger(std::numeric_limits<int64_t>::max() / 1000), RuntimeError);
}

TEST(CurrencyOrder, ComparesByTicks) {
    EXPECT_LT(Currency::fromTicks(-1), Currency::fromTicks(0));
    // 99999.99 has no exact double, so this holds only if fromDouble rounds to the nearest tick.
    EXPECT_EQ(Currency::fromDouble(99999.99), Currency::fromTicks(999999900));
}

} // namespace
