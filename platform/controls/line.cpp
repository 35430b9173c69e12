/*
 * Keeps a line's two ends in the container's units and works out widget pixels only when its
 * bounds or its drawing are asked for. The setters of the ends go through setEnds, which, like
 * setColor and setLineWidth, calls changed() only when a value differs. paintBounds and paint both
 * use pixelPoint, so they agree on where the ends lie.
 */
#include "platform/controls/line.h"

#include "platform/controls/controlparent.h"

#include <QPainter>

#include <algorithm>

namespace platform::controls {

Line::Line(ControlParent* container)
    : GraphicalControl(container) {}

void Line::setX1(float x) {
    setEnds({x, mFrom.y()}, mTo);
}
void Line::setY1(float y) {
    setEnds({mFrom.x(), y}, mTo);
}
void Line::setX2(float x) {
    setEnds(mFrom, {x, mTo.y()});
}
void Line::setY2(float y) {
    setEnds(mFrom, {mTo.x(), y});
}
void Line::setPoints(float x1, float y1, float x2, float y2) {
    setEnds({x1, y1}, {x2, y2});
}

void Line::setEnds(const QPointF& from, const QPointF& to) {
    if (from == mFrom && to == mTo)
        return;
    mFrom = from;
    mTo = to;
    changed();
}

void Line::setColor(const QColor& color) {
    if (color == mColor)
        return;
    mColor = color;
    changed();
}

void Line::setLineWidth(int pixels) {
    pixels = std::max(1, pixels);
    if (pixels == mLineWidth)
        return;
    mLineWidth = pixels;
    changed();
}

QPoint Line::pixelPoint(const QPointF& units) const {
    const QRectF widget = container()->unitsToWidget(QRectF(units, QSizeF()));
    return {roundToPixel(widget.x()), roundToPixel(widget.y())};
}

// A margin of the full line width also holds the square caps of a diagonal. Pixel ends (2, 4) and
// (10, 4) at width 3 give columns -1 to 13 and rows 1 to 7.
QRect Line::paintBounds() const {
    return QRect(pixelPoint(mFrom), pixelPoint(mTo))
        .normalized()
        .adjusted(-mLineWidth, -mLineWidth, mLineWidth, mLineWidth);
}

void Line::paint(QPainter& painter, const QRect&) {
    const QPoint from = pixelPoint(mFrom);
    const QPoint to = pixelPoint(mTo);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (mLineWidth == 1) {
        // A one-pixel line covers both end pixels, as the classic control draws it.
        painter.setPen(QPen(mColor, 0));
        painter.drawLine(from, to);
    } else {
        painter.setPen(QPen(mColor, mLineWidth, Qt::SolidLine, Qt::SquareCap));
        // Half a pixel moves both ends to pixel centres, so an odd width spreads evenly around
        // them.
        painter.drawLine(QPointF(from) + QPointF(0.5, 0.5), QPointF(to) + QPointF(0.5, 0.5));
    }
    painter.restore();
}

void Line::convertUnits(ScaleMode from, ScaleMode to) {
    // The qualified name is needed because this member hides the free function.
    mFrom = {controls::convertUnits(float(mFrom.x()), from, to),
             controls::convertUnits(float(mFrom.y()), from, to)};
    mTo = {controls::convertUnits(float(mTo.x()), from, to),
           controls::convertUnits(float(mTo.y()), from, to)};
}

} // namespace platform::controls
