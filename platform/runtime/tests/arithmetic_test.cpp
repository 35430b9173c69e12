/*
 * Checks the 16-bit and 32-bit arithmetic, the rounding conversions and the error numbers at the
 * edges of their ranges. One table drives most of it: each row holds a calculation and either its
 * result or nullopt for Overflow, and a single parameterised test runs them all. NaN, single
 * precision and the error numbers have tests of their own, since they do not fit that pattern.
 */
#include "platform/runtime/int16.h"
#include "platform/runtime/rounding.h"
#include "platform/runtime/runtimeerror.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

using platform::ErrorKind;
using platform::RuntimeError;

namespace {

struct ArithmeticCase {
    const char* name;
    // Returning int64_t lets calculations of different widths share one table, and it holds each
    // expected result without loss.
    std::function<int64_t()> compute;
    std::optional<int64_t> expected; // nullopt: the result overflows
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ArithmeticCase. It makes failures show the row's name instead of raw bytes.
void PrintTo(const ArithmeticCase& c, std::ostream* out) {
    *out << c.name;
}

class CheckedArithmetic : public testing::TestWithParam<ArithmeticCase> {};

TEST_P(CheckedArithmetic, GivesResultOrOverflow) {
    const ArithmeticCase& c = GetParam();
    if (c.expected) {
        EXPECT_EQ(c.compute(), *c.expected);
        return;
    }
    try {
        // The result is kept so that the failure message can show what came back in place of the
        // exception.
        const int64_t result = c.compute();
        ADD_FAILURE() << "expected Overflow, got " << result;
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::Overflow);
        EXPECT_EQ(error.number(), 6);
    }
}

using namespace platform;

// Rows mostly come in pairs on either side of a limit. 181 * 181 is 32761 and fits 16 bits, while
// 182 * 182 is 33124 and does not; 65536 * 32768 is 2147483648, one past the 32-bit maximum. The
// halves show ties going to even at the edge: 32766.5 gives 32766 and -32768.5 gives -32768, both
// in range, but 32767.5 gives 32768 and overflows.
const ArithmeticCase arithmeticCases[] = {
    {"AddToHighest", [] { return add16(32766, 1); }, 32767},
    {"AddPastHighest", [] { return add16(32767, 1); }, std::nullopt},
    {"AddPastLowest", [] { return add16(-32768, -1); }, std::nullopt},
    {"AddOppositeSigns", [] { return add16(32767, -32768); }, -1},
    {"SubToLowest", [] { return sub16(-32767, 1); }, -32768},
    {"SubPastLowest", [] { return sub16(-32768, 1); }, std::nullopt},
    {"SubNegatingLowest", [] { return sub16(0, -32768); }, std::nullopt},
    {"MulJustFits", [] { return mul16(181, 181); }, 32761},
    {"MulPastHighest", [] { return mul16(182, 182); }, std::nullopt},
    {"MulLowestByMinusOne", [] { return mul16(-32768, -1); }, std::nullopt},
    {"MulToLowest", [] { return mul16(-16384, 2); }, -32768},
    {"NarrowLowest", [] { return narrow16(-32768); }, -32768},
    {"NarrowPastHighest", [] { return narrow16(32768); }, std::nullopt},
    {"Add32PastHighest", [] { return add32(2147483647, 1); }, std::nullopt},
    {"Sub32ToLowest", [] { return sub32(-2147483647, 1); }, -2147483648LL},
    {"Mul32PastHighest", [] { return mul32(65536, 32768); }, std::nullopt},
    {"Narrow32PastLowest", [] { return narrow32(-2147483649LL); }, std::nullopt},
    {"RoundHalfToEvenDown", [] { return roundHalfEven(2.5); }, 2},
    {"RoundHalfToEvenUp", [] { return roundHalfEven(3.5); }, 4},
    {"RoundNegativeHalf", [] { return roundHalfEven(-0.5); }, 0},
    {"RoundBeyond64Bits", [] { return roundHalfEven(1e19); }, std::nullopt},
    {"ToInt16HighestHalf", [] { return toInt16(32766.5); }, 32766},
    {"ToInt16PastHighest", [] { return toInt16(32767.5); }, std::nullopt},
    {"ToInt16LowestHalf", [] { return toInt16(-32768.5); }, -32768},
    {"ToInt32PastHighest", [] { return toInt32(2147483647.5); }, std::nullopt},
    {"ToInt32Infinity", [] { return toInt32(HUGE_VAL); }, std::nullopt},
};

// The row name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, CheckedArithmetic, testing::ValuesIn(arithmeticCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rounding, NanIsATypeMismatch) {
    // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and the braced list needs one common type to loop over.
    for (auto convert :
         {+[](double v) { return int64_t{toInt16(v)}; }, +[](double v) { return int64_t{toInt32(v)}; },
          +[](double v) { return roundHalfEven(v); }}) {
        try {
            convert(std::nan(""));
            ADD_FAILURE() << "NaN converted";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::TypeMismatch);
        }
    }
}

// The largest finite float is about 3.4e38, so 1e39 is too large with either sign.
TEST(Rounding, SingleRangeIsChecked) {
    EXPECT_FLOAT_EQ(toSingle(2.5), 2.5f);
    EXPECT_THROW(toSingle(1e39), RuntimeError);
    EXPECT_THROW(toSingle(-1e39), RuntimeError);
}

TEST(RuntimeErrorNumbers, MatchTheClassicCodes) {
    // The numbers are written out here rather than taken from errorNumber, so that a changed code
    // makes the test fail.
    const std::pair<ErrorKind, int> numbers[] = {{ErrorKind::Overflow, 6},
                                                 {ErrorKind::TypeMismatch, 13},
                                                 {ErrorKind::InvalidUseOfNull, 94},
                                                 {ErrorKind::FileNotFound, 53},
                                                 {ErrorKind::SubscriptOutOfRange, 9},
                                                 {ErrorKind::BadFileFormat, 321},
                                                 {ErrorKind::ObjectRequired, 424},
                                                 {ErrorKind::ClassNotRegistered, 429},
                                                 {ErrorKind::InvalidProcedureCall, 5}};
    for (auto [kind, number] : numbers)
        EXPECT_EQ(RuntimeError(kind, "x").number(), number);
}

} // namespace
