#pragma once

#include "platform/com/unknown.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

class QImage;
class QPainter;
class QWidget;

namespace platform::com {

// A windowed control: its window is a Qt widget that the host places in its container.
class IControlWindow : public IUnknown {
public:
    static constexpr Guid iid{0x5E1A0C01, 0x7B2D, 0x4C5E, {0x9A, 0x11, 0x3F, 0x6B, 0x21, 0x0D, 0x4E, 0x01}};

    // The control's widget, created with the control; the host reparents it and gives it its extent.
    virtual QWidget* window() = 0;

protected:
    ~IControlWindow() = default;
};

// The host's side of a windowless control: the container that paints it and routes the pointer to it.
class IControlSite {
public:
    // The control's look changed: the container repaints (once, after the current handler).
    virtual void invalidate() = 0;
    // The same from a control with coverage that knows at once where its new look paints in a box of
    // that size (what IWindowlessCoverage::paintedArea would answer): the container need not ask.
    virtual void invalidateArea(QSize box, const QRect& painted, const QRect& opaque) = 0;

protected:
    ~IControlSite() = default;
};

// A windowless control draws into its container's painter and answers hit tests; its container keeps
// its position, extent and visibility, so tens of thousands of them cost no widgets.
class IWindowlessControl : public IUnknown {
public:
    static constexpr Guid iid{0x5E1A0C02, 0x7B2D, 0x4C5E, {0x9A, 0x11, 0x3F, 0x6B, 0x21, 0x0D, 0x4E, 0x02}};

    virtual void setSite(IControlSite* site) = 0;
    // bounds: the control's box in the container's device pixels.
    virtual void draw(QPainter& painter, const QRectF& bounds) = 0;
    // point: relative to the top-left corner of the control's box.
    virtual bool hitTest(const QPointF& point, const QRectF& bounds) = 0;
    // A press that hitTest claimed; button as a bit mask (1 left, 2 right, 4 middle).
    virtual void mousePress(int button, int shift, const QPointF& point) = 0;

protected:
    ~IWindowlessControl() = default;
};

// Optional beside IWindowlessControl: which device pixels draw() would touch and which of them it
// paints fully opaque, relative to the top-left corner of a box of that size at a whole-pixel
// position, with an untransformed, opaque painter. A container uses it to leave out controls that
// others in front hide completely. The answer depends on the box's size only, so a move keeps it.
class IWindowlessCoverage : public IUnknown {
public:
    static constexpr Guid iid{0x5E1A0C03, 0x7B2D, 0x4C5E, {0x9A, 0x11, 0x3F, 0x6B, 0x21, 0x0D, 0x4E, 0x03}};

    virtual void paintedArea(QSize box, QRect& painted, QRect& opaque) = 0;
    // The one image draw() blits there, unscaled and source-over, and where its top-left corner lands
    // relative to the box's, so that a container drawing thousands of them may copy it itself; null
    // where draw() does anything else. The image stays valid until the control's look changes.
    virtual const QImage* paintedImage(QSize box, QPoint& offset) {
        (void)box;
        (void)offset;
        return nullptr;
    }

protected:
    ~IWindowlessCoverage() = default;
};

} // namespace platform::com
