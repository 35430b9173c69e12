#pragma once

#include <cstdint>

namespace Pennatrix {

// The two ends of a span on a scale from minimum to maximum: minimum <= lower <= upper <= maximum
// holds after every call, whatever the arguments.
class SpanValues {
public:
    int minimum() const { return mMinimum; }
    int maximum() const { return mMaximum; }
    int lower() const { return mLower; }
    int upper() const { return mUpper; }

    // A maximum below the minimum becomes the minimum, as QAbstractSlider takes it; the ends are
    // clamped into the new scale.
    void setRange(int minimum, int maximum);
    // One end moves as far as the scale and the other end let it: a handle stops at the other.
    void setLower(int value);
    void setUpper(int value);
    // One end moves as far as the scale lets it and pushes the other end along, so that values
    // set one by one, in any order, all hold.
    void pushLower(int value);
    void pushUpper(int value);
    // Both at once, the smaller as the lower end whichever order they come in.
    void setValues(int first, int second);
    // Both ends by the same amount, keeping their distance: the span stops at either end of the scale.
    void moveSpanTo(int lower, std::int64_t width);

    // value + delta held inside the int range, so that steps near the limits cannot overflow.
    static int offset(int value, std::int64_t delta);

    friend bool operator==(const SpanValues&, const SpanValues&) = default;

private:
    int mMinimum = 0;
    int mMaximum = 99;
    int mLower = 0;
    int mUpper = 99;
};

} // namespace Pennatrix
