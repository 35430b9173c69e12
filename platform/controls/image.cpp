/*
 * Paints a picture either unscaled and cropped to the box, or scaled to it by nearest pixel. The
 * setters refit the box while stretch is off, then ask for a repaint. The stretched path reuses
 * its scale and its last scaled part until the box's pixel size, the exposed part or the picture
 * changes.
 */
#include "platform/controls/image.h"

#include "platform/controls/controlparent.h"

#include <QPainter>

namespace platform::controls {

Image::Image(ControlParent* container)
    : BoxControl(container) {}

void Image::setPicture(const QImage& picture) {
    mPicture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    // paintStretched checks the scale against the box size alone, so a new picture in the same box
    // would otherwise be drawn through the old one's scale.
    mScale.reset();
    mScaledPart = QImage();
    if (!mStretch)
        fitToPicture();
    changed();
}

void Image::setStretch(bool stretch) {
    if (stretch == mStretch)
        return;
    mStretch = stretch;
    if (!mStretch)
        fitToPicture();
    changed();
}

void Image::fitToPicture() {
    if (mPicture.isNull())
        return;
    setExtentWidth(container()->fromPixels(float(mPicture.width())));
    setExtentHeight(container()->fromPixels(float(mPicture.height())));
}

void Image::paint(QPainter& painter, const QRect& exposed) {
    const QRect box = pixelRect();
    if (mPicture.isNull() || box.isEmpty())
        return;
    if (mStretch && mPicture.size() != box.size()) {
        paintStretched(painter, box, box & exposed);
        return;
    }
    // A 100 by 50 picture in an 80 by 60 box gives at most 80 by 50 pixels; the rest of the box is
    // left unpainted.
    const QRect target = QRect(box.topLeft(), mPicture.size()) & box & exposed;
    if (!target.isEmpty())
        painter.drawImage(target, mPicture, target.translated(-box.topLeft()));
}

// Nearest-pixel scaling, as the classic stretch does.
void Image::paintStretched(QPainter& painter, const QRect& box, const QRect& target) {
    if (target.isEmpty())
        return;
    if (!mScale || mScale->size() != box.size()) {
        mScale.emplace(mPicture.size(), box.size());
        mScaledPart = QImage();
    }
    const QRect part = target.translated(-box.topLeft());
    if (mScaledPart.isNull() || part != mScaledPartRect) {
        mScale->copy(mPicture, part, mScaledPart);
        mScaledPartRect = part;
    }
    painter.drawImage(target.topLeft(), mScaledPart);
}

} // namespace platform::controls
