#include "platform/controls/picturebox.h"

#include "platform/controls/focusrect.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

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

void PictureBox::fillBackground(QPainter& painter, const QRegion& area) {
    const QRect client = clientRect();
    const QRect target = mPicture.isNull() ? QRect() : QRect(client.topLeft(), mPicture.size()) & client;
    // The picture has no transparency: the back colour shows only where the picture does not reach.
    for (const QRect& rest : area - target)
        painter.fillRect(rest, mBackColor);
    for (const QRect& part : area& target)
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
    // On whole pixels an opaque one-pixel line is the run of pixels between its ends, and filling
    // that run skips Qt's line stroking.
    const QTransform& transform = painter.transform();
    const bool filled =
        transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
        transform.dy() == std::floor(transform.dy()) && painter.opacity() == 1.0 &&
        painter.device()->devicePixelRatio() == 1.0 && !painter.testRenderHint(QPainter::Antialiasing);
    auto line = [&painter](QPoint from, QPoint to, const QColor& color, bool fill) {
        if (fill) {
            painter.fillRect(QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                                   QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y()))),
                             color);
            return;
        }
        painter.setPen(color);
        painter.drawLine(from, to);
    };
    // The lines of an empty ring run backwards; Qt's stroke of them is kept as it is.
    auto edge = [&line, filled](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        const bool fill = filled && !r.isEmpty();
        line(r.bottomLeft(), r.topLeft(), topLeft, fill);
        line(r.topLeft(), r.topRight(), topLeft, fill);
        line(r.topRight() + QPoint(0, 1), r.bottomRight(), bottomRight, fill);
        line(r.bottomRight(), r.bottomLeft() + QPoint(1, 0), bottomRight, fill);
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
