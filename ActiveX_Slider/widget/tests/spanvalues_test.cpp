/*
 * Checks the arithmetic of a range with two values in it, apart from any widget. Each case applies
 * one change to a fresh SpanValues and compares all four numbers afterwards, so a change that
 * disturbs a number it should leave alone fails too. The expected results keep minimum <= lower <=
 * upper <= maximum. A separate test covers the stepping helper at the limits of int.
 */
#include "ActiveX_Slider/widget/spanvalues.h"

#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using Pennatrix::SpanValues;

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// One row of the table. The inner braces of a case fill the NamedCase base, and the rest fills the
// fields in order.
struct SpanCase : platform::testing::NamedCase {
    std::function<void(SpanValues&)> change;
    // These are filled by position, so two numbers swapped in a case would still compile.
    int minimum, maximum, lower, upper;
};

class SpanValuesRule : public testing::TestWithParam<SpanCase> {};

TEST_P(SpanValuesRule, EndsAfterTheChange) {
    // A fresh object for each case: changes do not carry over from one to the next.
    SpanValues span;
    GetParam().change(span);
    EXPECT_EQ(span.minimum(), GetParam().minimum);
    EXPECT_EQ(span.maximum(), GetParam().maximum);
    EXPECT_EQ(span.lower(), GetParam().lower);
    EXPECT_EQ(span.upper(), GetParam().upper);
}

INSTANTIATE_TEST_SUITE_P(
    SpanValues, SpanValuesRule,
    testing::Values(
        SpanCase{{"DefaultIsQSlidersScaleWithTheEndsApart"}, [](SpanValues&) {}, 0, 99, 0, 99},
        SpanCase{{"NewRangeKeepsValuesInside"},
                 [](SpanValues& s) {
                     // The values are set on the default scale of 0 to 99 first, so the new range
                     // meets values it must keep.
                     s.setValues(10, 20);
                     s.setRange(0, 100);
                 },
                 0,
                 100,
                 10,
                 20},
        SpanCase{{"NewRangeClampsValuesOutside"},
                 [](SpanValues& s) {
                     // Both values lie below the new minimum, so both end at 30 and the span
                     // closes to nothing.
                     s.setValues(10, 20);
                     s.setRange(30, 50);
                 },
                 30,
                 50,
                 30,
                 30},
        SpanCase{{"MaximumBelowMinimumBecomesTheMinimum"},
                 [](SpanValues& s) { s.setRange(50, 10); },
                 50,
                 50,
                 50,
                 50},
        SpanCase{{"LowerStopsAtUpper"},
                 [](SpanValues& s) {
                     // A set value stops at the other one: 30 is cut to 20. Compare pushLower(30)
                     // further down, which moves the upper value to 30 as well.
                     s.setValues(10, 20);
                     s.setLower(30);
                 },
                 0,
                 99,
                 20,
                 20},
        SpanCase{{"UpperStopsAtLower"},
                 [](SpanValues& s) {
                     s.setValues(10, 20);
                     s.setUpper(5);
                 },
                 0,
                 99,
                 10,
                 10},
        SpanCase{{"PushedLowerTakesUpperAlong"},
                 [](SpanValues& s) {
                     s.setValues(10, 20);
                     s.pushLower(30);
                 },
                 0,
                 99,
                 30,
                 30},
        SpanCase{{"PushedUpperTakesLowerAlong"},
                 [](SpanValues& s) {
                     s.setValues(10, 20);
                     s.pushUpper(5);
                 },
                 0,
                 99,
                 5,
                 5},
        SpanCase{{"PushStopsAtTheScale"}, [](SpanValues& s) { s.pushLower(500); }, 0, 99, 99, 99},
        SpanCase{{"BothValuesSortedAndClamped"}, [](SpanValues& s) { s.setValues(150, -5); }, 0, 99, 0, 99},
        SpanCase{{"SpanStopsAtTheMaximumKeepingItsWidth"},
                 [](SpanValues& s) {
                     s.setValues(10, 30);
                     // The second argument is the width to keep. 90 + 20 = 110 is past 99, so the
                     // lower value becomes 99 - 20 = 79.
                     s.moveSpanTo(90, 20);
                 },
                 0,
                 99,
                 79,
                 99},
        SpanCase{{"SpanStopsAtTheMinimumKeepingItsWidth"},
                 [](SpanValues& s) {
                     s.setValues(10, 30);
                     // Here the lower value stops at 0, and the upper one follows at 0 + 20.
                     s.moveSpanTo(-40, 20);
                 },
                 0,
                 99,
                 0,
                 20},
        SpanCase{{"YearsNeedNoOffset"},
                 [](SpanValues& s) {
                     // The range has to come first: on the default scale 1990 and 2000 would both
                     // be cut to 99.
                     s.setRange(1980, 2005);
                     s.setValues(1990, 2000);
                 },
                 1980,
                 2005,
                 1990,
                 2000},
        SpanCase{{"WholeIntScale"},
                 [](SpanValues& s) {
                     s.setRange(kIntMin, kIntMax);
                     s.setValues(kIntMin, kIntMax);
                     // The width is 4294967295, too large for an int, so it is computed in 64
                     // bits. A span as wide as the scale fits in one place, and the request for 0
                     // ends at kIntMin again.
                     s.moveSpanTo(0, std::int64_t(kIntMax) - kIntMin);
                 },
                 kIntMin,
                 kIntMax,
                 kIntMin,
                 kIntMax}),
    platform::testing::caseName);

// Plain int addition would overflow in the first two checks, which is undefined behaviour, so the
// result must stop at the limit instead.
TEST(SpanValues, StepsSaturateAtTheIntLimits) {
    EXPECT_EQ(SpanValues::offset(kIntMax - 1, 10), kIntMax);
    EXPECT_EQ(SpanValues::offset(kIntMin + 1, -10), kIntMin);
    EXPECT_EQ(SpanValues::offset(100000, 5), 100005);
}

} // namespace
