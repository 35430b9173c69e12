#pragma once

#include "platform/controls/extentproperties.h"
#include "platform/controls/units.h"

#include <QRectF>

class QWidget;

namespace platform::controls {

class ControlParent;

// Left, Top, Width and Height of a windowed control in its container's units, kept as single
// precision exactly as set; the widget's geometry is the rounded pixel box. A part that falls outside
// the container's client area is masked off, so a border is never painted over.
class Placement : public ExtentProperties<Placement> {
public:
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;

    QRectF extent() const { return mExtent; }
    using ExtentProperties::setExtent;
    void setExtent(const QRectF& extent);

    // The container this control sits in, or nullptr when its parent is no container.
    ControlParent* container() const;

    // The container calls these: its unit changed (the extent is re-expressed, nothing moves), or
    // its client area did (the widget is placed and masked anew).
    void convertUnits(ScaleMode from, ScaleMode to);
    void applyGeometry();

protected:
    explicit Placement(QWidget* self);
    ~Placement() = default;

    // A control whose look depends on its pixel size (cached images) hears about it here.
    virtual void pixelSizeChanged() {}

    // What every copied control array element shares with its original: extent, font, enabled state;
    // the copy starts hidden.
    void copyPlacementFrom(const Placement& original);

private:
    QWidget* mSelf;
    QRectF mExtent;
};

} // namespace platform::controls
