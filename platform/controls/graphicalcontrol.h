#pragma once

#include "platform/controls/extentproperties.h"
#include "platform/controls/units.h"

#include <QRect>
#include <QRectF>

class QPainter;

namespace platform::controls {

class ControlParent;

// A lightweight control: no widget of its own; its container paints it in its paint pass, in the
// container's back-to-front order and below the container's child widgets. The container owns it.
class GraphicalControl {
public:
    explicit GraphicalControl(ControlParent* container);
    virtual ~GraphicalControl();
    GraphicalControl(const GraphicalControl&) = delete;
    GraphicalControl& operator=(const GraphicalControl&) = delete;

    ControlParent* container() const { return mContainer; }

    bool isVisible() const { return mVisible; }
    void setVisible(bool visible);

    void bringToFront();
    void sendToBack();

    // The pixels it may paint, in the container's widget coordinates.
    virtual QRect paintBounds() const = 0;
    virtual void paint(QPainter& painter, const QRect& exposed) = 0;
    // The container calls it when its unit changes: the control is re-expressed, nothing moves.
    virtual void convertUnits(ScaleMode from, ScaleMode to) = 0;

protected:
    // A change of look: the container repaints once, and only when this control shows.
    void changed();

private:
    ControlParent* mContainer;
    bool mVisible = true;
};

// A graphical control that occupies a box: Left, Top, Width, Height in the container's units.
class BoxControl : public GraphicalControl, public ExtentProperties<BoxControl> {
public:
    using GraphicalControl::GraphicalControl;

    QRectF extent() const { return mExtent; }
    using ExtentProperties::setExtent;
    void setExtent(const QRectF& extent);

    // The rounded box in the container's widget pixels.
    QRect pixelRect() const;
    QRect paintBounds() const override { return pixelRect(); }

private:
    void convertUnits(ScaleMode from, ScaleMode to) override;

    QRectF mExtent;
};

} // namespace platform::controls
