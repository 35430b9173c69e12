#pragma once

#include <cstdint>
#include <optional>

namespace pennatrixocx {

// The width of either thumb, in twips: the track's values run over the frame less two of them.
inline constexpr float kThumbWidth = 230;

// The keys a thumb answers, apart from the key codes of any toolkit.
enum class ThumbKey { StepDown, StepUp, PageDown, PageUp, Lowest, Highest };

// Where a thumb stands and the scale it reports on: Left of both thumbs in twips of the frame.
struct ThumbTrack {
    float leftThumb = 0;
    float rightThumb = 0;
    float frameWidth = 0;
    std::int32_t range = 0;
};

enum class ThumbSide { Left, Right };

// Where a key sends a thumb, as the Left a pointer move would give it: a step is one unit of the
// value the thumb reports, so the thumb lands on the position whose value is one (or a page of
// units) more or less; Lowest and Highest are the end of the track and the other thumb. The move
// handler then stops the thumb at its end and against the other thumb as it does under the mouse.
float thumbKeyTarget(ThumbKey key, ThumbSide side, const ThumbTrack& track);

// The Left at which a thumb reports value (before any stop); nullopt on a scale of no units.
std::optional<float> thumbLeftForValue(ThumbSide side, const ThumbTrack& track, double value);

// The value a thumb at Left = left reports, before it is rounded to RangeLeft or RangeRight: the
// inverse of thumbLeftForValue.
double valueForLeft(ThumbSide side, const ThumbTrack& track, float left);

// Units per page: a tenth of the range, at least one.
std::int32_t pageUnits(std::int32_t range);

} // namespace pennatrixocx
