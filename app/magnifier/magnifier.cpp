/*
 * Keeps the enlarged image and its glyphs lined up with the magnifier's corner on the map. The
 * form's xpos and ypos hold that corner as the last drag left it, and a map point p belongs at
 * level × (p − corner) inside the magnifier. A drag shifts the content by the change of corner,
 * while a level change computes each place afresh; both must end in the same state.
 */
#include "app/magnifier/magnifier.h"

#include "app/window/frmmain.h"
#include "app/window/guardedconnect.h"
#include "platform/runtime/int16.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brellix {

namespace {

std::int32_t zoomLevel(const FrmMain& form) {
    return form.sliderLevel->value();
}

float times(std::int32_t level, std::int32_t value) {
    return float(platform::mul32(level, value));
}

// Pointer positions far outside the map are held at the 16-bit edge instead of failing.
float clampToInt16(float value) {
    // Clamping would let NaN through to the 16-bit conversion, so it is caught first.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, float(std::numeric_limits<std::int16_t>::min()),
                      float(std::numeric_limits<std::int16_t>::max()));
}

// (last − now) × level, in double: added to the current position and stored as single precision.
double shift(std::int16_t last, float now, std::int32_t level) {
    // Going from 0 to 100 at level 2 gives (0 − 100) × 2 = −200: the content runs against the
    // pointer.
    return (double(float(last)) - double(now)) * double(level);
}

float shifted(float current, std::int16_t last, float now, std::int32_t level) {
    return float(shift(last, now, level) + double(current));
}

} // namespace

void applyZoomLevel(FrmMain& form) {
    const std::int32_t level = zoomLevel(form);
    form.imgZoom->setExtentWidth(times(level, form.originalZoomWidth));
    form.imgZoom->setExtentHeight(times(level, form.originalZoomHeight));
    form.imgZoom->setLeft(-times(level, form.xpos));
    form.imgZoom->setTop(-times(level, form.ypos));
    const std::int16_t count = form.houseCount();
    for (int i = 1; i <= count; ++i) {
        const HouseRecord& house = form.houses()[std::size_t(i)];
        pc::WindowlessSite& glyph = form.zoomSymbol(i);
        // Widened to 32 bits before the subtraction, since two 16-bit values can lie up to 65535
        // apart.
        glyph.moveTo(times(level, std::int32_t(house.X) - form.xpos),
                     times(level, std::int32_t(house.Y) - form.ypos));
    }
}

void picMapMouseMove(FrmMain& form, int button, int, float x, float y) {
    // An exact comparison, not a bit test: left and right held together do not drag.
    if (button != pc::kLeftButton)
        return;
    x = clampToInt16(x);
    y = clampToInt16(y);
    form.zoomMap->setLeft(x);
    form.zoomMap->setTop(y);
    const std::int32_t level = zoomLevel(form);
    form.imgZoom->setLeft(shifted(form.imgZoom->left(), form.xpos, x, level));
    form.imgZoom->setTop(shifted(form.imgZoom->top(), form.ypos, y, level));
    // Every glyph, visible or not, by the same shift: the array moves them as one.
    form.zoomSymbol.moveBy(1, form.houseCount(), shift(form.xpos, x, level), shift(form.ypos, y, level));
    // Stored last, because the shifts above need the corner from before this move.
    form.xpos = platform::toInt16(x);
    form.ypos = platform::toInt16(y);
}

void sliderSizeClick(FrmMain& form) {
    // Only the difference from the last size counts: from 1 to 4 is three steps, so 150 pixels are
    // added to both sides. zoomSize must follow at the end, or the next click would add the same
    // steps again.
    const std::int32_t steps = platform::sub32(form.sliderSize->value(), form.zoomSize);
    const std::int16_t d = platform::narrow16(platform::mul32(steps, 50));
    form.zoomMap->setExtentHeight(form.zoomMap->extentHeight() + d);
    form.zoomMap->setExtentWidth(form.zoomMap->extentWidth() + d);
    form.zoomSize = platform::narrow16(form.sliderSize->value());
}

void sliderLevelClick(FrmMain& form) {
    applyZoomLevel(form);
}

void connectMagnifierHandlers(FrmMain& form) {
    FrmMain* f = &form;
    onEvent(form.picMap, &pc::Container::mouseMove,
            [f](int button, int shift, float x, float y) { picMapMouseMove(*f, button, shift, x, y); });
    onEvent(form.sliderSize, &pc::TrackBar::clickEvent, [f] { sliderSizeClick(*f); });
    onEvent(form.sliderLevel, &pc::TrackBar::clickEvent, [f] { sliderLevelClick(*f); });
}

} // namespace brellix
