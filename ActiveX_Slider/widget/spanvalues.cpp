/*
 * Keeps the two ends of a span ordered and on their scale, by clamping each new value against
 * bounds that already hold. The setters differ only in what yields when the ends meet: the moving
 * end, or the other one.
 */
#include "ActiveX_Slider/widget/spanvalues.h"

#include <algorithm>
#include <limits>

namespace Pennatrix {

void SpanValues::setRange(int minimum, int maximum) {
    mMinimum = minimum;
    mMaximum = std::max(minimum, maximum);
    mLower = std::clamp(mLower, mMinimum, mMaximum);
    // The lower end is settled first and is the floor here: 10..20 on a new scale of 15..18
    // becomes 15..18.
    mUpper = std::clamp(mUpper, mLower, mMaximum);
}

void SpanValues::setLower(int value) {
    mLower = std::clamp(value, mMinimum, mUpper);
}

void SpanValues::setUpper(int value) {
    mUpper = std::clamp(value, mLower, mMaximum);
}

void SpanValues::pushLower(int value) {
    mLower = std::clamp(value, mMinimum, mMaximum);
    mUpper = std::max(mUpper, mLower);
}

void SpanValues::pushUpper(int value) {
    mUpper = std::clamp(value, mMinimum, mMaximum);
    mLower = std::min(mLower, mUpper);
}

void SpanValues::setValues(int first, int second) {
    const auto [low, high] = std::minmax(first, second);
    mLower = std::clamp(low, mMinimum, mMaximum);
    mUpper = std::clamp(high, mLower, mMaximum);
}

void SpanValues::moveSpanTo(int lower, std::int64_t width) {
    // A scale over the whole int range is wider than an int, hence 64 bits. Capping the width
    // keeps the next clamp's bounds in order.
    width = std::clamp<std::int64_t>(width, 0, std::int64_t(mMaximum) - mMinimum);
    const std::int64_t start = std::clamp<std::int64_t>(lower, mMinimum, mMaximum - width);
    mLower = int(start);
    mUpper = int(start + width);
}

int SpanValues::offset(int value, std::int64_t delta) {
    return int(std::clamp<std::int64_t>(std::int64_t(value) + delta, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

} // namespace Pennatrix
