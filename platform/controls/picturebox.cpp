#include "platform/controls/picturebox.h"

#include "platform/controls/focusrect.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegion>

namespace platform::controls {

PictureBox::PictureBox(QWidget* parent)
    : Container(parent)
    , Placement(this) {
    setClientMargin(kBorderWidth);
}

void PictureBox::setBackColor(const QColor& color) {
    if (color == mBackColor)
        return;
    mBackColor = color;
    markDirty();
}

void PictureBox::setForeColor(const QColor& color) {
    if (color == mForeColor)
        return;
    mForeColor = color;
    markDirty();
}

void PictureBox::setPicture(const QImage& picture) {
    if (picture.isNull() && mPicture.isNull())
        return;
    mPicture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    markDirty();
}

void PictureBox::setBorderStyle(BorderStyle style) {
    if (style == mBorderStyle)
        return;
    mBorderStyle = style;
    setClientMargin(style == BorderStyle::FixedSingle ? kBorderWidth : 0);
}

void PictureBox::paintBackground(QPainter& painter, const QRect& exposed) {
    const QRect client = clientRect();
    const QRect target =
        mPicture.isNull() ? QRect() : QRect(client.topLeft(), mPicture.size()) & client & exposed;
    const QRegion open = outsideOpaqueChildren(exposed);
    // The picture has no transparency: the back colour shows only where the picture does not reach.
    for (const QRect& rest : open - target)
        painter.fillRect(rest, mBackColor);
    for (const QRect& part : open& target)
        painter.drawImage(part, mPicture, part.translated(-client.topLeft()));
}

void PictureBox::paintBorder(QPainter& painter, const QRect&) {
    if (mBorderStyle == BorderStyle::None) {
        if (hasFocus()) {
            // Dotted inside the edge, over the picture: there is no border to show it on.
            drawFocusRect(painter, *this);
        }
        return;
    }
    if (hasFocus()) {
        // The border takes the highlight colour: the client area, and whatever it holds, stays as it is.
        painter.setPen(palette().color(QPalette::Highlight));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
        return;
    }
    // The classic sunken edge: dark over light on the top and left, light over dark on the bottom and right.
    const QRect outer = rect();
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    const QColor shadow(128, 128, 128), darkShadow(Qt::black), light(Qt::white), face(212, 208, 200);
    auto edge = [&painter](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.bottomLeft(), r.topLeft());
        painter.drawLine(r.topLeft(), r.topRight());
        painter.setPen(bottomRight);
        painter.drawLine(r.topRight() + QPoint(0, 1), r.bottomRight());
        painter.drawLine(r.bottomRight(), r.bottomLeft() + QPoint(1, 0));
    };
    edge(outer, shadow, light);
    edge(inner, darkShadow, face);
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    // Taken here, so that a picture box inside another does not hand its keys to the outer one.
    event->accept();
    emit keyDown(event->key(), shiftBits(event->modifiers()));
}

} // namespace platform::controls
