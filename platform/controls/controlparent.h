#pragma once

#include "platform/controls/units.h"

#include <QRect>
#include <QRectF>

namespace platform::controls {

class GraphicalControl;

// What a control inside a container needs of it, so that it need not know the widget: where the
// container's units lie in its pixels, its client area, one repaint, and for a lightweight control
// its place in the container's back-to-front order. Container is the one that implements it.
class ControlParent {
public:
    virtual const UnitFrame& unitFrame() const = 0;
    // Where children live and are clipped; the whole widget unless a border takes its edge.
    virtual QRect clientRect() const = 0;
    // Asks for one repaint after the current handler; further asks before it do nothing.
    virtual void markDirty() = 0;

    virtual void attachGraphical(GraphicalControl* control) = 0;
    virtual void detachGraphical(GraphicalControl* control) = 0;
    virtual void raiseGraphical(GraphicalControl* control, bool toFront) = 0;

    ScaleMode scaleMode() const { return unitFrame().mode; }
    float toPixels(float units) const { return unitFrame().toPixels(units); }
    float fromPixels(float pixels) const { return unitFrame().fromPixels(pixels); }
    // A box in the container's units to widget pixels (client origin included), and back for points.
    QRectF unitsToWidget(const QRectF& units) const { return unitFrame().toWidget(units); }
    QPointF widgetToUnits(const QPointF& widgetPixels) const { return unitFrame().toUnits(widgetPixels); }

protected:
    ~ControlParent() = default;
};

} // namespace platform::controls
