/*
 * Pins down how a Variant converts to each target type, which error kind a failed conversion
 * carries, and how values are described and compared. A table drives most of it: a row holds an
 * input, a target and either the expected text or the expected error kind. The parameterised test
 * sends the row through one function that calls the matching conversion and turns its result into
 * text. Separate tests below the table cover descriptions, equality and the limit on a decimal's
 * scale.
 */
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/variant.h"

#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <string>

using platform::Currency;
using platform::ErrorKind;
using platform::RuntimeError;
using platform::Variant;

namespace {

// Picks the conversion a row exercises; a new entry also needs its branch in convert, or its rows
// would compare against an empty string.
enum class Target { Int16, Int32, Byte, Double, Single, Currency, Boolean, Text };

std::string shortest(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Every target's result as text, so one table can hold them all.
std::string convert(const Variant& input, Target target) {
    switch (target) {
    case Target::Int16:
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is checked after
        // rounding, so -32768.5 becomes -32768 and fits, while 32767.5 becomes 32768 and
        // overflows. True converts to -1, not 1.
        return std::to_string(input.toInt16());
    case Target::Int32:
        // Text must be a number as a whole: "100000" converts, "12abc" is a type mismatch.
        return std::to_string(input.toInt32());
    case Target::Byte:
        // The range is 0 to 255, so 254.5 rounds to the even 254 and -1 overflows.
        return std::to_string(input.toByte());
    case Target::Double:
        // The text "inf" must be refused as a type mismatch, although common parsers of
        // floating-point text accept it.
        return shortest(input.toDouble());
    case Target::Single:
        // 3.5e38 is an ordinary double but lies above the largest float, about 3.4e38, so it must
        // overflow and not turn into infinity.
        return shortest(input.toSingle());
    case Target::Currency:
        // Currency counts ten-thousandths, so 25000 ticks are 2.5. Rounding to even happens at the
        // fourth decimal: 1.23455 is 12345.5 ticks and gives 1.2346, 1.23445 is 12344.5 ticks and
        // gives 1.2344.
        return input.toCurrency().toText();
    case Target::Boolean:
        // Any number but zero is true, even -0.1 or a single currency tick. Text may be True or
        // False in any case, or a number; "yes" is a type mismatch.
        return input.toBoolean() ? "true" : "false";
    case Target::Text:
        // Null is an error here, whereas an empty Variant gives an empty text. Dates count days
        // with 2 as 1900-01-01, and the fraction is the time of day: 2.75 reads 1900-01-01
        // 18:00:00, while a whole number shows no time.
        return input.toText();
    }
    return {};
}

struct ConversionCase {
    const char* name;
    Variant input;
    Target target;
    std::string expected;
    // When set, the conversion must throw this kind, and the expected text is left empty and not
    // looked at.
    std::optional<ErrorKind> error;
};

void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << c.name << ": " << c.input;
}

ConversionCase ok(const char* name, Variant input, Target target, std::string expected) {
    return {name, std::move(input), target, std::move(expected), std::nullopt};
}

ConversionCase fails(const char* name, Variant input, Target target, ErrorKind error) {
    return {name, std::move(input), target, {}, error};
}

class VariantConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(VariantConversion, ConvertsOrFailsWithItsKind) {
    const ConversionCase& c = GetParam();
    if (!c.error) {
        EXPECT_EQ(convert(c.input, c.target), c.expected);
        return;
    }
    try {
        // The result is kept so that a conversion that wrongly succeeds shows what it returned. An
        // exception of another type passes the handler below, and GoogleTest reports it as a
        // failure.
        const std::string result = convert(c.input, c.target);
        ADD_FAILURE() << "expected an error, got " << result;
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), *c.error) << error.what();
        // The message names the value that failed.
        EXPECT_NE(std::string(error.what()).find(c.input.describe()), std::string::npos) << error.what();
    }
}

// Rows stand in groups: rounding and range, text, Null, empty, Boolean, Currency, text output and
// the narrower number types. A decimal row gives the digits and then the scale, so decimal(350, 2)
// is 3.50 and rounds to 4.
const ConversionCase conversionCases[] = {
    ok("HalfRoundsDownToEven", Variant(2.5), Target::Int16, "2"),
    ok("HalfRoundsUpToEven", Variant(3.5), Target::Int16, "4"),
    ok("NegativeHalfToEven", Variant(-2.5), Target::Int16, "-2"),
    ok("NegativeHalfAwayToEven", Variant(-3.5), Target::Int16, "-4"),
    ok("ZeroPointFive", Variant(0.5), Target::Int16, "0"),
    ok("JustBelowHalf", Variant(2.4999), Target::Int16, "2"),
    ok("LowestInteger", Variant(-32768.5), Target::Int16, "-32768"),
    fails("RoundsPastHighest", Variant(32767.5), Target::Int16, ErrorKind::Overflow),
    fails("LongAboveInteger", Variant(int32_t{32768}), Target::Int16, ErrorKind::Overflow),
    fails("LongBelowInteger", Variant(int32_t{-32769}), Target::Int16, ErrorKind::Overflow),
    ok("LongAtHighest", Variant(int32_t{32767}), Target::Int16, "32767"),
    ok("CurrencyHalfToEven", Variant(Currency::fromTicks(25000)), Target::Int16, "2"),
    ok("DecimalHalfToEven", Variant::decimal(350, 2), Target::Int16, "4"),
    ok("TextWithFraction", Variant("2.5"), Target::Int16, "2"),
    ok("TextWithSpaces", Variant(" 3.5 "), Target::Int16, "4"),
    ok("TextNegative", Variant("-3"), Target::Int16, "-3"),
    ok("TextIntoLong", Variant("100000"), Target::Int32, "100000"),
    fails("TextNoNumber", Variant("abc"), Target::Int16, ErrorKind::TypeMismatch),
    fails("EmptyTextNoNumber", Variant(""), Target::Int16, ErrorKind::TypeMismatch),
    fails("TextInfinity", Variant("inf"), Target::Double, ErrorKind::TypeMismatch),
    fails("TextTrailingGarbage", Variant("12abc"), Target::Int32, ErrorKind::TypeMismatch),
    fails("NullIntoInteger", Variant::null(), Target::Int16, ErrorKind::InvalidUseOfNull),
    fails("NullIntoCurrency", Variant::null(), Target::Currency, ErrorKind::InvalidUseOfNull),
    fails("NullIntoBoolean", Variant::null(), Target::Boolean, ErrorKind::InvalidUseOfNull),
    fails("NullIntoText", Variant::null(), Target::Text, ErrorKind::InvalidUseOfNull),
    fails("NullIntoDouble", Variant::null(), Target::Double, ErrorKind::InvalidUseOfNull),
    ok("EmptyIsZero", Variant(), Target::Int16, "0"),
    ok("EmptyIsEmptyText", Variant(), Target::Text, ""),
    ok("EmptyIsFalse", Variant(), Target::Boolean, "false"),
    ok("NonZeroNumberIsTrue", Variant(int16_t{5}), Target::Boolean, "true"),
    ok("NegativeFractionIsTrue", Variant(-0.1), Target::Boolean, "true"),
    ok("ZeroIsFalse", Variant(int16_t{0}), Target::Boolean, "false"),
    ok("SmallestCurrencyIsTrue", Variant(Currency::fromTicks(1)), Target::Boolean, "true"),
    ok("ByteZeroIsFalse", Variant::byte(0), Target::Boolean, "false"),
    ok("TextTrue", Variant("True"), Target::Boolean, "true"),
    ok("TextFalseAnyCase", Variant("false"), Target::Boolean, "false"),
    ok("TextNumberIsTrue", Variant("7"), Target::Boolean, "true"),
    fails("TextNoBoolean", Variant("yes"), Target::Boolean, ErrorKind::TypeMismatch),
    ok("TrueIsMinusOne", Variant(true), Target::Int16, "-1"),
    ok("FalseIsZero", Variant(false), Target::Int32, "0"),
    ok("CurrencyWhole", Variant(150000.0), Target::Currency, "150000"),
    ok("CurrencyHalfDollar", Variant(149999.5), Target::Currency, "149999.5"),
    ok("CurrencyFromText", Variant("149999.5"), Target::Currency, "149999.5"),
    ok("CurrencyFourDecimals", Variant(1.23456), Target::Currency, "1.2346"),
    ok("CurrencyTieToEvenUp", Variant(1.23455), Target::Currency, "1.2346"),
    ok("CurrencyTieToEvenDown", Variant(1.23445), Target::Currency, "1.2344"),
    ok("CurrencyTieToZero", Variant(0.00005), Target::Currency, "0"),
    ok("CurrencyFromSingle", Variant(2.3f), Target::Currency, "2.3"),
    ok("CurrencyFromLong", Variant(int32_t{-7}), Target::Currency, "-7"),
    ok("CurrencyFromDecimal", Variant::decimal(-123456, 5), Target::Currency, "-1.2346"),
    fails("CurrencyOutOfRange", Variant(1e300), Target::Currency, ErrorKind::Overflow),
    fails("CurrencyTextOutOfRange", Variant("1e20"), Target::Currency, ErrorKind::Overflow),
    ok("CurrencyText", Variant(Currency::fromTicks(1500000000)), Target::Text, "150000"),
    ok("NegativeCurrencyText", Variant(Currency::fromTicks(-32500)), Target::Text, "-3.25"),
    ok("DoubleText", Variant(0.1), Target::Text, "0.1"),
    ok("MillionWithoutExponent", Variant(1e6), Target::Text, "1000000"),
    ok("SingleText", Variant(2.3f), Target::Text, "2.3"),
    ok("DecimalText", Variant::decimal(-12345, 3), Target::Text, "-12.345"),
    ok("DecimalTrailingZeros", Variant::decimal(250, 2), Target::Text, "2.5"),
    ok("DecimalBelowOne", Variant::decimal(5, 3), Target::Text, "0.005"),
    ok("DateText", Variant::date(46374), Target::Text, "2026-12-18"),
    ok("DateTimeText", Variant::date(2.75), Target::Text, "1900-01-01 18:00:00"),
    ok("BooleanText", Variant(true), Target::Text, "True"),
    ok("IntegerIntoDouble", Variant(int16_t{-7}), Target::Double, "-7"),
    fails("DoubleBeyondSingle", Variant(3.5e38), Target::Single, ErrorKind::Overflow),
    ok("ByteHalfToEven", Variant(254.5), Target::Byte, "254"),
    fails("NegativeIntoByte", Variant(int16_t{-1}), Target::Byte, ErrorKind::Overflow),
};

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, VariantConversion, testing::ValuesIn(conversionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the conversion to text, describing Null gives a word and no error. Text is put in quotes
// with inner quotes doubled, so say "hi" reads "say ""hi""", and dates stand between # signs.
TEST(VariantDescribe, NamesValuesForMessages) {
    EXPECT_EQ(Variant::null().describe(), "Null");
    EXPECT_EQ(Variant("abc").describe(), "\"abc\"");
    EXPECT_EQ(Variant("say \"hi\"").describe(), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(Variant(2.5).describe(), "2.5");
    EXPECT_EQ(Variant::date(46374).describe(), "#2026-12-18#");
}

// Equality does not convert: 2.5 as a double and as a float are the same number but unequal
// Variants. The scale counts too, so 25 at scale 1 differs from 250 at scale 2, though both are
// 2.5.
TEST(VariantEquality, ComparesTypeAndValue) {
    EXPECT_EQ(Variant(2.5), Variant(2.5));
    EXPECT_NE(Variant(2.5), Variant(2.5f));
    EXPECT_NE(Variant(int16_t{2}), Variant(int32_t{2}));
    EXPECT_NE(Variant(""), Variant::null());
    EXPECT_EQ(Variant::decimal(25, 1), Variant::decimal(25, 1));
    EXPECT_NE(Variant::decimal(25, 1), Variant::decimal(250, 2));
}

// A scale of 29 must be refused when the decimal is made, before any conversion; the test fixes
// the exception type but not its kind.
TEST(VariantDecimal, RejectsScaleBeyondTwentyEight) {
    EXPECT_THROW(Variant::decimal(1, 29), RuntimeError);
}

} // namespace
