// Where the keys send a thumb, without any widget: the position the move handler is then given.
#include "ActiveX_Slider/thumbkeys.h"

#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pennatrixocx {
namespace {

constexpr float kSpan = 1820; // frame 2280 less two thumb widths

// RangeLeft and RangeRight as ThumbsToValues reads them from a thumb's Left, rounded half to even.
long valueAt(ThumbSide side, float left, std::int32_t range) {
    // valueForLeft reads only frameWidth and range from the track and takes the position from
    // left, so the 0 and 2050 given here for the thumbs don't affect the result.
    return std::lrint(valueForLeft(side, ThumbTrack{0, 2050, 2280, range}, left));
}

// The cases fill this by position, name first, so a field added or moved here shifts the meaning
// of each list below.
struct KeyCase : platform::testing::NamedCase {
    ThumbKey key;
    ThumbSide side;
    ThumbTrack track;
    // The expected Left in twips, before any stop is applied, so it may lie outside the track.
    float target;
};

class ThumbKeyTarget : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ThumbKeyTarget, SendsTheThumbToItsPosition) {
    const KeyCase& c = GetParam();
    // The tolerance absorbs float rounding, yet stays far below the smallest unit in the cases,
    // about 0.33 twips at Range 5500, so a result one unit off still fails.
    EXPECT_NEAR(thumbKeyTarget(c.key, c.side, c.track), c.target, 1e-3);
}

// 3.64 twips per unit at Range 500, and about 0.331 at 5500.
constexpr float kUnit500 = kSpan / 500;
constexpr float kUnit5500 = kSpan / 5500;

// A step turns Left into a whole count of units, adds the step and converts back. For the right
// thumb at 2050, (2050 - 230) / 3.64 is 500, so StepUp gives 230 + 501 * 3.64 = 2053.64, beyond
// 2050 because thumbKeyTarget doesn't clamp. Lowest and Highest skip the units and keep one thumb
// width from the other thumb: 1500 - 230 = 1270 and 700 + 230 = 930. With Range 0 there is no
// unit, so the thumb's own Left comes back.
INSTANTIATE_TEST_SUITE_P(
    Keys, ThumbKeyTarget,
    ::testing::Values(
        KeyCase{"LeftUpFromZero", ThumbKey::StepUp, ThumbSide::Left, {0, 2050, 2280, 500}, kUnit500},
        KeyCase{"LeftDownFromZeroGoesPastTheStop",
                ThumbKey::StepDown,
                ThumbSide::Left,
                {0, 2050, 2280, 500},
                -kUnit500},
        // 100 twips is value 27 (27.47): the steps land on 28 and 26, not on 100 ± one unit.
        KeyCase{"LeftUpOffTheGrid", ThumbKey::StepUp, ThumbSide::Left, {100, 2050, 2280, 500}, 28 * kUnit500},
        KeyCase{
            "LeftDownOffTheGrid", ThumbKey::StepDown, ThumbSide::Left, {100, 2050, 2280, 500}, 26 * kUnit500},
        KeyCase{"RightDownFromTheEnd",
                ThumbKey::StepDown,
                ThumbSide::Right,
                {0, 2050, 2280, 500},
                230 + 499 * kUnit500},
        KeyCase{"RightUpFromTheEndGoesPastTheStop",
                ThumbKey::StepUp,
                ThumbSide::Right,
                {0, 2050, 2280, 500},
                230 + 501 * kUnit500},
        KeyCase{"PageUpIsATenthOfTheRange",
                ThumbKey::PageUp,
                ThumbSide::Left,
                {0, 2050, 2280, 500},
                50 * kUnit500},
        KeyCase{"PageDownOnTheFloorArea",
                ThumbKey::PageDown,
                ThumbSide::Right,
                {0, 2050, 2280, 5500},
                230 + 4950 * kUnit5500},
        KeyCase{
            "PageOnASmallRangeIsOneUnit", ThumbKey::PageUp, ThumbSide::Left, {0, 2050, 2280, 5}, kSpan / 5},
        KeyCase{"FloorAreaUnitIsAThirdOfATwip",
                ThumbKey::StepUp,
                ThumbSide::Left,
                {0, 2050, 2280, 5500},
                kUnit5500},
        KeyCase{"LeftHome", ThumbKey::Lowest, ThumbSide::Left, {700, 1500, 2280, 500}, 0},
        KeyCase{"LeftEndIsAgainstTheRightThumb",
                ThumbKey::Highest,
                ThumbSide::Left,
                {700, 1500, 2280, 500},
                1270},
        KeyCase{"RightHomeIsAgainstTheLeftThumb",
                ThumbKey::Lowest,
                ThumbSide::Right,
                {700, 1500, 2280, 500},
                930},
        KeyCase{"RightEnd", ThumbKey::Highest, ThumbSide::Right, {700, 1500, 2280, 500}, 2050},
        KeyCase{"NoScaleNoStep", ThumbKey::StepUp, ThumbSide::Left, {40, 2050, 2280, 0}, 40},
        KeyCase{"NoScaleNoPage", ThumbKey::PageDown, ThumbSide::Right, {40, 1900, 2280, 0}, 1900},
        // With a negative Range the arrows still go the way they point: one unit of its magnitude.
        KeyCase{"NegativeRangeStepsRight",
                ThumbKey::StepUp,
                ThumbSide::Left,
                {0, 2050, 2280, -100},
                kSpan / 100}),
    platform::testing::caseName);

// Every value of both scales: one step up or down lands on the position whose value is one more or
// one less, for either thumb.
TEST(ThumbKeyTarget, EveryStepChangesTheReportedValueByExactlyOne) {
    for (const std::int32_t range : {500, 5500}) {
        for (const ThumbSide side : {ThumbSide::Left, ThumbSide::Right}) {
            const double from = side == ThumbSide::Left ? 0 : 230;
            // Both ends are left out so that value - 1 and value + 1 stay within 0 to range.
            for (int value = 1; value < range; ++value) {
                // At Range 500 the left thumb's value 100 stands at 364 twips; StepUp sends it to
                // 367.64, which reads back as 101.
                const float at = float(from + value * double(kSpan) / range);
                const ThumbTrack track = side == ThumbSide::Left ? ThumbTrack{at, 2050, 2280, range}
                                                                 : ThumbTrack{0, at, 2280, range};
                // ASSERT ends the test at the first wrong value, so one error in the scale doesn't
                // report thousands of failures.
                ASSERT_EQ(valueAt(side, thumbKeyTarget(ThumbKey::StepUp, side, track), range), value + 1)
                    << "range " << range << " value " << value;
                ASSERT_EQ(valueAt(side, thumbKeyTarget(ThumbKey::StepDown, side, track), range), value - 1)
                    << "range " << range << " value " << value;
            }
        }
    }
}

TEST(ThumbLeftForValue, IsWhereThumbsToValuesReadsThatValue) {
    for (const int value : {0, 1, 137, 499, 500}) {
        const ThumbTrack track{0, 2050, 2280, 500};
        // The optional is dereferenced unchecked because Range is 500 here; only Range 0 gives
        // nullopt. Value 137 goes out as 498.68 twips for the left thumb and 728.68 for the right,
        // and both read back as 137.
        EXPECT_EQ(valueAt(ThumbSide::Left, *thumbLeftForValue(ThumbSide::Left, track, value), 500), value);
        EXPECT_EQ(valueAt(ThumbSide::Right, *thumbLeftForValue(ThumbSide::Right, track, value), 500), value);
    }
    EXPECT_FALSE(thumbLeftForValue(ThumbSide::Left, ThumbTrack{0, 2050, 2280, 0}, 3).has_value());
}

struct PageCase {
    std::int32_t range;
    std::int32_t units;
};

class PageUnits : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageUnits, AreATenthOfTheRangeAtLeastOne) {
    EXPECT_EQ(pageUnits(GetParam().range), GetParam().units) << "range " << GetParam().range;
}

// Integer division truncates: 15 / 10 gives 1, while 5 / 10 gives 0 and is raised to 1. The sign
// is dropped, so -100 pages by 10.
INSTANTIATE_TEST_SUITE_P(Ranges, PageUnits,
                         ::testing::Values(PageCase{500, 50}, PageCase{5500, 550}, PageCase{15, 1},
                                           PageCase{5, 1}, PageCase{0, 1}, PageCase{-100, 10}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique, so the minus of -100 can't appear
                             // as it is and a range can't be listed twice.
                             return "Range_" + platform::testing::spelledNumber(info.param.range);
                         });

} // namespace
} // namespace pennatrixocx
