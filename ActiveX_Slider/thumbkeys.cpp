#include "ActiveX_Slider/thumbkeys.h"

#include <cmath>
#include <cstdlib>

namespace pennatrixocx {

namespace {

double span(const ThumbTrack& track) {
    return double(track.frameWidth) - 2 * kThumbWidth;
}

// Where the thumb's values start: the right thumb reports 0 one thumb width in.
double origin(ThumbSide side) {
    return side == ThumbSide::Left ? 0.0 : double(kThumbWidth);
}

float thumbLeft(ThumbSide side, const ThumbTrack& track) {
    return side == ThumbSide::Left ? track.leftThumb : track.rightThumb;
}

// Steps go towards the right end of the track whatever the sign of Range, so the value unit is
// measured on its magnitude; for a positive Range the step count is the value itself.
std::optional<float> stepped(ThumbSide side, const ThumbTrack& track, std::int32_t units) {
    if (track.range == 0)
        return std::nullopt;
    const double unit = span(track) / std::abs(double(track.range));
    const double at = std::nearbyint((double(thumbLeft(side, track)) - origin(side)) / unit);
    return float(origin(side) + (at + units) * unit);
}

} // namespace

std::int32_t pageUnits(std::int32_t range) {
    const std::int32_t tenth = std::abs(range / 10);
    return tenth > 0 ? tenth : 1;
}

std::optional<float> thumbLeftForValue(ThumbSide side, const ThumbTrack& track, double value) {
    if (track.range == 0)
        return std::nullopt;
    return float(origin(side) + value / double(track.range) * span(track));
}

double valueForLeft(ThumbSide side, const ThumbTrack& track, float left) {
    // In float, as the control has always taken the thumb width from Left: no value moves by a rounding.
    const float offset = side == ThumbSide::Left ? left : left - kThumbWidth;
    return double(offset) / span(track) * track.range;
}

float thumbKeyTarget(ThumbKey key, ThumbSide side, const ThumbTrack& track) {
    const bool left = side == ThumbSide::Left;
    std::optional<float> target;
    switch (key) {
    case ThumbKey::StepDown:
        target = stepped(side, track, -1);
        break;
    case ThumbKey::StepUp:
        target = stepped(side, track, 1);
        break;
    case ThumbKey::PageDown:
        target = stepped(side, track, -pageUnits(track.range));
        break;
    case ThumbKey::PageUp:
        target = stepped(side, track, pageUnits(track.range));
        break;
    case ThumbKey::Lowest:
        return left ? 0.0f : track.leftThumb + kThumbWidth;
    case ThumbKey::Highest:
        return left ? track.rightThumb - kThumbWidth : track.frameWidth - kThumbWidth;
    }
    // A scale of no units has no step: the thumb stays where it is.
    return target.value_or(thumbLeft(side, track));
}

} // namespace pennatrixocx
