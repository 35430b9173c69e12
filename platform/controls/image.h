#pragma once

#include "platform/controls/graphicalcontrol.h"

#include <QImage>

namespace platform::controls {

// A lightweight picture. Without stretch the box takes the picture's size when the picture is set or
// stretch is switched off, and the picture is drawn unscaled from the box's top-left corner; with
// stretch the picture is scaled to the box, once per pixel size. The box may lie partly outside its
// container; only the exposed part is painted.
class Image final : public BoxControl {
public:
    explicit Image(ControlParent* container);

    const QImage& picture() const { return mPicture; }
    void setPicture(const QImage& picture);

    bool stretch() const { return mStretch; }
    void setStretch(bool stretch);

    void paint(QPainter& painter, const QRect& exposed) override;

private:
    void fitToPicture();
    const QImage& shownPicture(const QSize& size);

    QImage mPicture;
    QImage mScaled;
    bool mStretch = false;
};

} // namespace platform::controls
