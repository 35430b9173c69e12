#include "platform/controls/image.h"

#include "platform/controls/controlparent.h"

#include <QPainter>

namespace platform::controls {

Image::Image(ControlParent* container)
    : BoxControl(container) {}

void Image::setPicture(const QImage& picture) {
    mPicture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    mScaled = QImage();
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

const QImage& Image::shownPicture(const QSize& size) {
    if (!mStretch || mPicture.size() == size)
        return mPicture;
    // Nearest-pixel scaling, as the classic stretch does; done once per size and kept.
    if (mScaled.size() != size)
        mScaled = mPicture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return mScaled;
}

void Image::paint(QPainter& painter, const QRect& exposed) {
    const QRect box = pixelRect();
    if (mPicture.isNull() || box.isEmpty())
        return;
    const QImage& shown = shownPicture(box.size());
    const QRect target = QRect(box.topLeft(), shown.size()) & box & exposed;
    if (!target.isEmpty())
        painter.drawImage(target, shown, target.translated(-box.topLeft()));
}

} // namespace platform::controls
