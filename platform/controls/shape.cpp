/*
 * Draws a rectangle, square, oval or circle inside the control's pixel box. Each setter ignores an
 * equal value and otherwise calls changed() after storing the new one; paint works from the stored
 * state alone.
 */
#include "platform/controls/shape.h"

#include <QPainter>

#include <algorithm>

namespace platform::controls {

Shape::Shape(ControlParent* container)
    : BoxControl(container) {}

void Shape::setKind(Kind kind) {
    if (kind == mKind)
        return;
    mKind = kind;
    changed();
}

void Shape::setFilled(bool filled) {
    if (filled == mFilled)
        return;
    mFilled = filled;
    changed();
}

void Shape::setFillColor(const QColor& color) {
    if (color == mFillColor)
        return;
    mFillColor = color;
    changed();
}

void Shape::setBorder(bool border) {
    if (border == mBorder)
        return;
    mBorder = border;
    changed();
}

void Shape::setBorderColor(const QColor& color) {
    if (color == mBorderColor)
        return;
    mBorderColor = color;
    changed();
}

QRect Shape::shapeRect() const {
    const QRect box = pixelRect();
    if (mKind == Kind::Rectangle || mKind == Kind::Oval)
        return box;
    // A 100 by 41 box gives side 41, moved right by 59 / 2 = 29 and down by 0; an odd remainder
    // leaves the extra pixel on the right or at the bottom.
    const int side = std::min(box.width(), box.height());
    return {box.x() + (box.width() - side) / 2, box.y() + (box.height() - side) / 2, side, side};
}

void Shape::paint(QPainter& painter, const QRect&) {
    const QRect area = shapeRect();
    if (area.isEmpty())
        return;
    painter.save();
    const bool round = mKind == Kind::Oval || mKind == Kind::Circle;
    painter.setRenderHint(QPainter::Antialiasing, round);
    // Width 0 is a cosmetic pen: one pixel wide whatever the painter's transform.
    painter.setPen(mBorder ? QPen(mBorderColor, 0) : QPen(Qt::NoPen));
    painter.setBrush(mFilled ? QBrush(mFillColor) : QBrush(Qt::NoBrush));
    // The outline runs along the innermost pixels of the box.
    const QRectF outline = mBorder ? QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(area);
    // Without antialiasing, drawRect with a one-pixel pen covers one pixel more than the
    // rectangle's width and height, hence the -1 for the plain border.
    if (round)
        painter.drawEllipse(outline);
    else if (mBorder)
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    else
        painter.fillRect(area, painter.brush());
    painter.restore();
}

} // namespace platform::controls
