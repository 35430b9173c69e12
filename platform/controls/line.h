/*
 * Holds the state of a line control: two ends, a colour and a width, changed through setters. The
 * painting and unit conversion are overrides, so the base class can call them without knowing the
 * shape.
 */
#pragma once

#include "platform/controls/graphicalcontrol.h"

#include <QColor>
#include <QPointF>

namespace platform::controls {

// A straight line from (X1, Y1) to (X2, Y2) in the container's units; its width is in pixels.
class Line final : public GraphicalControl {
public:
    explicit Line(ControlParent* container);

    float x1() const { return float(mFrom.x()); }
    float y1() const { return float(mFrom.y()); }
    float x2() const { return float(mTo.x()); }
    float y2() const { return float(mTo.y()); }
    void setX1(float x);
    void setY1(float y);
    void setX2(float x);
    void setY2(float y);
    void setPoints(float x1, float y1, float x2, float y2);

    QColor color() const { return mColor; }
    void setColor(const QColor& color);
    int lineWidth() const { return mLineWidth; }
    void setLineWidth(int pixels);

    QRect paintBounds() const override;
    void paint(QPainter& painter, const QRect& exposed) override;

private:
    void convertUnits(ScaleMode from, ScaleMode to) override;
    void setEnds(const QPointF& from, const QPointF& to);
    QPoint pixelPoint(const QPointF& units) const;

    // The ends stay in the order they were set, so mTo may lie left of or above mFrom; paintBounds
    // normalizes them.
    QPointF mFrom;
    QPointF mTo;
    QColor mColor = Qt::black;
    // At least 1, since setLineWidth raises smaller values.
    int mLineWidth = 1;
};

} // namespace platform::controls
