#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <cmath>

namespace platform::controls {

// The unit in which a container measures its children and reports the pointer.
enum class ScaleMode { Twips, Pixels };

constexpr float kTwipsPerPixel = 15.0f;

constexpr float unitsPerPixel(ScaleMode mode) {
    return mode == ScaleMode::Twips ? kTwipsPerPixel : 1.0f;
}

// A division by one is the value itself: pixels are passed through without dividing.
inline float toPixels(float value, ScaleMode mode) {
    return mode == ScaleMode::Twips ? value / kTwipsPerPixel : value;
}
inline float fromPixels(float pixels, ScaleMode mode) {
    return pixels * unitsPerPixel(mode);
}

inline float convertUnits(float value, ScaleMode from, ScaleMode to) {
    return from == to ? value : fromPixels(toPixels(value, from), to);
}

inline QRectF convertUnits(const QRectF& rect, ScaleMode from, ScaleMode to) {
    if (from == to)
        return rect;
    return {convertUnits(float(rect.x()), from, to), convertUnits(float(rect.y()), from, to),
            convertUnits(float(rect.width()), from, to), convertUnits(float(rect.height()), from, to)};
}

// Geometry lands on whole pixels: the corner and the size are rounded separately, like the classic
// controls do, so a box keeps its pixel size wherever it is moved.
inline int roundToPixel(double pixels) {
    const double shifted = pixels + 0.5;
    // std::floor without the library call inside the range of int; every glyph move rounds four.
    if (shifted > -2147483648.0 && shifted < 2147483647.0) {
        const int truncated = static_cast<int>(shifted);
        return truncated - (static_cast<double>(truncated) > shifted ? 1 : 0);
    }
    return int(std::floor(shifted));
}

inline QRect pixelBox(const QRectF& pixels) {
    return {roundToPixel(pixels.x()), roundToPixel(pixels.y()), roundToPixel(pixels.width()),
            roundToPixel(pixels.height())};
}

// Where a container's units lie in its widget pixels: measured in its scale mode from the corner of
// its client area, margin pixels in from the widget's edge.
struct UnitFrame {
    ScaleMode mode = ScaleMode::Twips;
    int margin = 0;

    float toPixels(float units) const { return controls::toPixels(units, mode); }
    float fromPixels(float pixels) const { return controls::fromPixels(pixels, mode); }
    QRectF toWidget(const QRectF& units) const {
        return {toPixels(float(units.x())) + margin, toPixels(float(units.y())) + margin,
                toPixels(float(units.width())), toPixels(float(units.height()))};
    }
    QPointF toUnits(const QPointF& widgetPixels) const {
        return {fromPixels(float(widgetPixels.x() - margin)), fromPixels(float(widgetPixels.y() - margin))};
    }
};

} // namespace platform::controls
